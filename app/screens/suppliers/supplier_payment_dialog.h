// The payment dialog "Firmaya ödəniş": one payment of the shop to a supplier — the
// supplier (its balance shown while it is chosen), the amount, how it was paid (cash, card,
// bank transfer, or cash taken from the safe) and a note. A refusal of the store is shown in
// the dialog's red line, which stays open with everything typed; a recorded payment closes
// it and is confirmed in a message box.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class OptionMenu;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class SupplierPaymentDialog {
  public:
    static constexpr const char* TITLE = "Firmaya ödəniş";
    static constexpr const char* FROM_SAFE = "🔐 Seyfdən";
    static constexpr int WIDTH = 460;
    // The methods as shown, in order; the safe's is stored as cash.
    static const std::vector<std::string>& METHODS();

    // Opens the dialog with the active supplier `sid` chosen (null, or a supplier that is
    // not active: the first active one) and returns at once; with no active supplier only
    // the box "Firma yoxdur" and null. The dialog keeps itself while its window is open.
    static std::shared_ptr<SupplierPaymentDialog> open(AppContext& ctx, const Record& sid);

    // Shows the balance of the supplier chosen now.
    void on_pick();
    // Reads the amount, records the payment, closes and confirms; a refusal stays in the
    // red line.
    void save();
    // The id of the supplier chosen now.
    std::string chosen_id() const;

    // Runs after the confirmation box while the suppliers view is current; the suppliers
    // screen's refresh unless replaced.
    std::function<void()> refresh_list;

    // The dialog's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::OptionMenu* supplier = nullptr;
    ui::Label* debt_lbl = nullptr;
    ui::Entry* amount_e = nullptr;
    ui::SegmentedButton* method = nullptr;
    ui::Entry* note_e = nullptr;
    ui::Label* err = nullptr;
    ui::Button* save_btn = nullptr;

  private:
    using Names = std::vector<std::pair<std::string, std::string>>;  // name, id; names once
    SupplierPaymentDialog(AppContext& ctx, Names names);
    void build(const std::string& chosen);
    void build_supplier(ui::Widget* card, const std::string& chosen);
    void build_fields(ui::Widget* card);
    ui::Widget* field_label(ui::Widget* card, const char* text, int above);
    void close();

    AppContext& ctx_;
    Names names_;
    std::shared_ptr<SupplierPaymentDialog> self_;  // held while the window is open
};

}  // namespace varokan::app
