// The supplier's discount on the open receipt ("％ Endirim"): the purchase prices of the
// selected lines or of the whole receipt fall by a percentage or by an amount off their
// total; a negative value gives an earlier discount back. Sale prices stay. The new costs
// keep as many decimals as it takes for each line's quantity times cost to give its
// discounted amount back to the qəpik, and the qəpik the lines' rounding leaves over goes
// to the largest line, so the chosen lines' total falls by exactly the discount.
//
// Window thread only, apart from the window-free rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/screens/receiving/receiving_lines.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// The dialog's answer: "%" or "m" (an amount) and the entry's text exactly as typed.
struct DiscountAnswer {
    std::string mode;
    std::string text;
    bool operator==(const DiscountAnswer& o) const { return mode == o.mode && text == o.text; }
};

// What an accepted answer does: every chosen cost times `factor`, the chosen lines' total
// becoming `target`; `label` names it in the note and the notice ("5%", "10.00 ₼").
struct DiscountPlan {
    double value = 0;
    double factor = 1;
    double target = 0;
    std::string label;
};
// The plan for `answer` over a base total, or the refusal to show.
struct DiscountCheck {
    std::optional<DiscountPlan> plan;
    std::string refusal;
};
DiscountCheck discount_plan(const DiscountAnswer& answer, double base);

// The purchase total of the lines (a line that cannot be read counts 0), as money.
double lines_total(const std::vector<ReceivingLine*>& lines);
// Each line's cost times `factor`, written with the decimals its amount needs, then the
// remainder of `target` on the line with the largest amount.
void apply_discount(const std::vector<ReceivingLine*>& lines, double factor, double target);
// A cost whose `units` give `amount` back to the qəpik: `cost` with the fewest decimals
// from 4 up that do, trailing zeros dropped.
std::string cost_for_amount(double cost, double units, double amount);
// The note with the discount's tag after "; " (the tag alone for an empty note), unless
// the note already holds it.
std::string note_with_tag(const std::string& note, const std::string& tag);

class ReceiptDiscount {
  public:
    ReceiptDiscount(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // The toolbar's "％ Endirim".
    void _recv_discount();
    // The modal dialog: the total, the switch "%" / "₼ məbləğ" with its hint, the value;
    // the answer once it is confirmed, none when it is left.
    std::optional<DiscountAnswer> _ask_discount(const std::string& title, double total);

    // The open dialog's parts (tests drive them), all null when closed.
    struct Dialog {
        ui::Toplevel* win = nullptr;
        ui::Label* total = nullptr;
        ui::SegmentedButton* mode = nullptr;
        ui::Label* hint = nullptr;
        ui::Entry* entry = nullptr;
        ui::Button* cancel = nullptr;
        ui::Button* ok = nullptr;
    };
    Dialog dialog;

  private:
    void build_dialog(ui::Toplevel* win, double total, std::optional<DiscountAnswer>& answer);
    void update_hint();
    void add_note_tag(const std::string& tag);

    AppContext& ctx_;
    ReceivingScreen& screen_;
};

}  // namespace varokan::app
