// The partial return dialog of a receipt: one row per sale line with the quantity the
// customer brings back, an optional reason, the amount to give back (recomputed on every
// key release and after each fill button) and the buttons "Hamısını qaytar", "Ləğv et" and
// "↩  Qaytar". Confirming checks the rows again, asks which shift pays, has the store do the
// return (the old sale refunded, the kept goods a new sale), then closes the dialog, hands
// the refund to the fiscal register, redraws the till's tiles, opens the drawer for cash,
// tells the cashier what to give back and shows the return receipt.
//
// A modal window over the main window: the grab 100 ms after opening; Escape, "Ləğv et"
// and the close box close it without effect. The dialog never re-reads the sale; what it
// records, the store records.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class ScrollableFrame;
class Toplevel;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class PartialReturnDialog {
  public:
    // What the dialog asks of the till it stands over.
    struct Host {
        ui::Window& owner;
        AppContext& ctx;
        std::function<bool()> pos_alive;     // the sale screen is the live view
        std::function<void()> refresh_grid;  // redraws the sale screen's tiles
        std::function<void()> closed;        // the dialog window has gone, whatever closed it
        bool cash_drawer = false;            // this till opens its cash drawer for cash
    };

    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 600;

    // Opens the dialog at once over `sale`, as the store's get_sale gave it.
    PartialReturnDialog(Host host, Record sale);
    // Closes a dialog still open, without effect and without `closed`.
    ~PartialReturnDialog();
    PartialReturnDialog(const PartialReturnDialog&) = delete;
    PartialReturnDialog& operator=(const PartialReturnDialog&) = delete;

    bool open() const;
    // The amount the typed quantities give back, shown on the amount label: the unrounded
    // sum, or none (and the red refusal) while a row holds no quantity that fits.
    std::optional<double> recalc();
    // The row's "hamısı": the line's whole quantity into its own entry.
    void all_of(size_t row);
    // "Hamısını qaytar": every line's whole quantity, then one recomputation.
    void select_all();
    // "↩  Qaytar".
    void confirm();
    // Closes the window without recording anything.
    void close();

    // The parts of the open dialog (tests drive them); null or empty once it has closed.
    // `entries[i]` pairs line i of the sale with the quantity entry of its row.
    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;
    ui::Label* heading = nullptr;
    ui::Label* info = nullptr;
    ui::ScrollableFrame* list = nullptr;
    std::vector<std::pair<Record, ui::Entry*>> entries;
    std::vector<ui::Button*> all_buttons;
    ui::Entry* reason_e = nullptr;
    ui::Label* total_lbl = nullptr;
    ui::Button* all_btn = nullptr;
    ui::Button* cancel_btn = nullptr;
    ui::Button* confirm_btn = nullptr;

    // The info line: the sale's time, cashier, payment method as stored and total.
    static std::string info_text(const Record& sale);

  private:
    void build();
    void build_rows();
    void build_buttons();
    void show_refusal(const std::string& text);
    std::vector<std::string> typed_texts() const;
    void forget_parts();

    Host host_;
    Record sale_;
    std::string win_path_;
    bool closing_ = false;
};

}  // namespace varokan::app
