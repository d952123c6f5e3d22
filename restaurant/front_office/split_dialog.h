// The split-bill dialog "Hesabı böl": one row per live line of the bill on screen, where the
// quantity one guest pays is chosen with "−", "+" and "Hamısı" (or typed by touching the
// quantity), the total of that part with the bill's discount and service percentages, and
// "Ayrı hesabı ödə". That button clears the person taking the money and the cash shift,
// has the store move the chosen quantities to a bill of their own on the same table, and
// opens the payment dialog on it; a payment cancelled there merges the separate bill back
// into the table's bill, a payment made reopens the table's bill with what is left.
//
// The dialog returns at once when opened. Its store call is made once: a second tap while
// the first is on its way, or after the bill was split, does nothing.
//
// Window thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/widget_ref.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fo {

class FrontOffice;

class SplitDialog {
  public:
    // `o` is the bill as last read for the order screen.
    SplitDialog(FrontOffice& fo, Record o);
    SplitDialog(const SplitDialog&) = delete;
    SplitDialog& operator=(const SplitDialog&) = delete;

    // Builds the rows, shows the figures and shows the window centred; returns at once.
    void open();

    // Changes the chosen quantity of line `id` by `d`, kept between 0 and the line's quantity.
    void step(const std::string& id, double d);
    // Sets the chosen quantity of line `id` from typed text ("," or "." as the point, empty
    // for 0). A text that is no number, a negative number or more than the line holds is
    // refused in the error line, and the choice stays; false then.
    bool type(const std::string& id, const std::string& text);
    // Asks for the quantity of line `id` to be typed, as touching its quantity does.
    void ask(const std::string& id);
    // Splits the chosen part off and opens its payment; a refusal goes into the error line
    // and leaves the dialog open with the choice kept.
    void go();

    // ----- What the dialog shows (valid while `window()` is not null) -----
    ui::Toplevel* window() const;
    double chosen(const std::string& id) const;
    // The bill's live lines, one per row, in the store's order.
    const std::vector<Record>& live() const { return live_; }
    struct Row {
        ui::Button* minus = nullptr;
        ui::Label* qty = nullptr;
        ui::Button* plus = nullptr;
        ui::Button* all = nullptr;
    };
    std::map<std::string, Row> rows;  // by line id
    ui::Label* total_lbl = nullptr;
    ui::Label* err = nullptr;
    ui::Button* pay_btn = nullptr;

  private:
    void build_rows(ui::Widget* body);
    void build_row(ui::Widget* list, const Record& line);
    void build_total(ui::Widget* body);
    void build_buttons(ui::Widget* body);
    // Recomputes the quantity labels and the total of the chosen part.
    void upd();
    const Record* line_of(const std::string& id) const;
    // The chosen lines with a quantity above 0, as the store takes them.
    Record parts() const;
    // The separate bill's id, or none after a refusal (written in the error line).
    std::optional<std::string> split(const Record& parts, const Record& who);
    // Opens the payment of separate bill `id` for `who`.
    void pay(const std::string& id, const Record& who);
    void refuse(const std::string& text);

    FrontOffice& fo_;
    Record o_;
    std::vector<Record> live_;
    std::map<std::string, double> sel_;
    bool busy_ = false;   // go() is running
    bool split_ = false;  // the store has made the separate bill
    app::WidgetRef win_;
};

}  // namespace varokan::restaurant::fo
