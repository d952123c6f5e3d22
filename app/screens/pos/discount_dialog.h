// The discount dialog of the sale screen: a percent or an amount off one cart line or the
// whole cart. The cashier picks the kind, types the value or takes a preset and sees at once
// what the discount comes to and what remains; the user's limit stands in the information
// line. The chosen rule (null removes the discount) goes to the caller's apply step, which
// may refuse it with a text: the dialog then shows that text and stays open. The dialog
// itself writes nothing and keeps nothing after it closes.
//
// A modal window over the main window: the grab 100 ms after opening, the focus in the
// value entry after 150 ms, Escape and the close box close without effect.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class SegmentedButton;
class Toplevel;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

// The value typed into the dialog: a rule ({"type", "value"} only), null for no discount,
// or the refusal text of a value that cannot be taken.
struct TypedDiscount {
    Record rule;        // null: no discount
    std::string error;  // "" when the text was read
};

class DiscountDialog {
  public:
    // What the dialog asks of the window it stands over.
    struct Host {
        ui::Window& owner;
        Look& look;
        std::function<void()> focus_search;  // the till's search field gets the focus now
        std::function<void()> closed;        // the dialog window has gone
    };
    // The apply step: takes the rule (null: none) and answers a refusal text, or none
    // (or "") when it applied the rule.
    using Apply = std::function<std::optional<std::string>(const Record& rule)>;

    static constexpr const char* PERCENT = "Faiz (%)";
    static constexpr const char* AMOUNT = "Məbləğ (₼)";
    static constexpr int WIDTH = 380;
    static constexpr int PRESETS[] = {5, 10, 15, 20};

    // Opens the dialog at once; `current` (null: none) decides the kind, the value and the
    // left button; `limit` is the user's discount limit in percent.
    DiscountDialog(Host host, const std::string& title, double base, const Record& current,
                   double limit, Apply on_apply);
    // Closes a dialog still open, without effect.
    ~DiscountDialog();
    DiscountDialog(const DiscountDialog&) = delete;
    DiscountDialog& operator=(const DiscountDialog&) = delete;

    // Whether the dialog window still stands.
    bool open() const;
    // The buttons and keys of the dialog.
    void apply();
    void remove();
    void set_pct(int pct);
    void preview();
    // Closes the window without calling the apply step.
    void close();

    // Reads the typed text: trimmed, commas as points; an empty text or 0 is no rule.
    static TypedDiscount parse(const std::string& text, bool percent);
    // "Məbləğ: 80.00 ₼   •   Limitiniz: 10%" ("limitsiz" from 100 up).
    static std::string info_text(double base, double limit);
    // "Endirim: −10.00 ₼   →   70.00 ₼".
    static std::string preview_text(double base, const Record& rule);

    // The parts of the open dialog (tests drive them); null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;
    ui::Label* heading = nullptr;
    ui::Label* info = nullptr;
    ui::SegmentedButton* mode = nullptr;
    ui::Entry* entry = nullptr;
    std::vector<ui::Button*> presets;
    ui::Label* prev_lbl = nullptr;
    ui::Label* err_lbl = nullptr;
    ui::Button* left = nullptr;  // "Endirimi sil" with a rule in force, else "Ləğv et"
    ui::Button* ok = nullptr;

  private:
    void build(const std::string& title, const Record& current);
    void build_buttons(bool has_current);
    void bind_keys();
    bool percent_selected() const;
    void show_error(const std::string& text);
    // Closes the window and hands the focus back to the till's search field.
    void finish();

    Host host_;
    double base_;
    double limit_;
    Apply on_apply_;
    std::string win_path_;
    bool closing_ = false;
};

}  // namespace varokan::app
