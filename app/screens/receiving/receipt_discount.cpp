/*
 * Lowers or raises the unit costs of all or the chosen receipt lines by a percentage or an amount.
 * The typed answer becomes a plan holding a factor and a rounded target total; the factor is
 * applied line by line, and the largest line then absorbs the rounding difference so that the sum
 * meets the target. The calculation works on line records without a window, while the methods
 * below it collect the choice and the answer, redraw the table and report the result. The dialog
 * blocks in its own event loop, so lines are carried across it by key and not by pointer.
 */
#include "app/screens/receiving/receipt_discount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/line_values.h"
#include "app/screens/receiving/receipt_notice.h"
#include "app/screens/receiving/receipt_selection.h"
#include "app/screens/receiving/receipt_totals.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

const char* const DISCOUNT_TITLE = "Firma endirimi";
const char* const PERCENT = "%";
const char* const AMOUNT = "₼ məbləğ";
constexpr int DIALOG_WIDTH = 400;
constexpr int DIALOG_MIN_HEIGHT = 290;
constexpr int MAX_COST_DECIMALS = 12;

// `v` with `places` decimals, trailing zeros and a trailing point dropped; never "-0".
std::string decimal_text(double v, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    std::string s = buf;
    // Zeros are stripped only behind a decimal point, so "100" keeps its own. "2.5000" becomes
    // "2.5", "3.0000" first "3." and then "3"; a tiny negative value printed as "-0.0000" ends as
    // "-0", which the return turns into "0".
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// The units a line's cost is paid for: its quantity less the free part; none when either
// cannot be read.
std::optional<double> paid_units(const ReceivingLine& ln) {
    const auto qty = _num(ln.qty);
    const auto gift = _num(ln.gift);
    if (!qty || !gift) return std::nullopt;
    return *qty - *gift;
}

// Refuses 0, which changes nothing, and both ends of the range: 100 would make every cost zero,
// and -100 would divide by zero. With 5 on 200.00 the factor is 0.95 and the target 190.00; with
// -5 on 190.00 the factor is 1 / 0.95 and the target 200.00 again.
DiscountCheck percent_plan(std::optional<double> d, double base) {
    if (!d || *d == 0 || *d >= 100 || *d <= -100) return {std::nullopt, "Faiz düzgün deyil (0 ilə 100 arasında)."};
    // A negative percentage undoes an earlier discount of that size: 5 and then -5 give
    // the costs back.
    const double k = *d > 0 ? 1 - *d / 100 : 1 / (1 + *d / 100);
    return {DiscountPlan{*d, k, money(base * k), fmt_qty(*d) + "%"}, ""};
}

// The amount becomes a factor, which spreads it over the lines in proportion to their totals: 10
// on 200.00 gives 0.95 and a target of 190.00. A negative amount raises the costs. The base must
// be positive because it is the divisor, and the amount must stay below it to keep the factor
// above zero.
DiscountCheck amount_plan(std::optional<double> d, double base) {
    if (!d || *d == 0 || base <= 0 || *d >= base)
        return {std::nullopt, "Məbləğ düzgün deyil (0 ilə " + fmt_money(base) + " arasında)."};
    return {DiscountPlan{*d, (base - *d) / base, money(base - *d), fmt_money(*d)}, ""};
}

// A line's cost total as the table shows it; 0 for a wrong line, which has none.
double line_cost_total(const ReceivingLine& ln) {
    const std::optional<LineFigures> f = recv_line_figures(ln);
    return f ? f->cost_total : 0.0;
}

}  // namespace

// ----- The window-free rules -----

DiscountCheck discount_plan(const DiscountAnswer& answer, double base) {
    const std::optional<double> d = _num(answer.text, std::nullopt);
    // Only "m" selects the amount rules; any other mode is read as a percentage.
    return answer.mode == "m" ? amount_plan(d, base) : percent_plan(d, base);
}

// Adds up the line totals as displayed, not the exact products, so the sum matches what the user
// can add up in the table. The last rounding removes the binary noise of the addition.
double lines_total(const std::vector<ReceivingLine*>& lines) {
    double sum = 0;
    for (const ReceivingLine* ln : lines) sum += line_cost_total(*ln);
    return money(sum);
}

// Finds the shortest unit cost, from 4 decimals up, that still gives `amount` when multiplied by
// the units. For a cost of one third, 1000 units and 333.33, four decimals give 333.30 and fail,
// so "0.33333" is returned. `amount` must already be rounded by money(), since the comparison is
// exact. If no length up to 11 decimals fits, the cost is written with 12.
std::string cost_for_amount(double cost, double units, double amount) {
    for (int places = 4; places < MAX_COST_DECIMALS; ++places) {
        const double c = py_round(cost, places);
        if (money(units * c) == amount) return decimal_text(c, places);
    }
    return decimal_text(cost, MAX_COST_DECIMALS);
}

// Works in two passes: scale each cost, then correct the sum. Three lines of one unit at 3.33 make
// 9.99; with factor 0.9 the target is 8.99. Each cost becomes 2.997 and counts as 3.00, so the
// lines sum to 9.00, and the missing -0.01 brings the first line to 2.99.
void apply_discount(const std::vector<ReceivingLine*>& lines, double factor, double target) {
    ReceivingLine* largest = nullptr;
    double largest_sum = -1;
    for (ReceivingLine* ln : lines) {
        const double cost = _num(ln->cost).value_or(0.0) * factor;
        const double units = paid_units(*ln).value_or(0.0);
        ln->cost = cost_for_amount(cost, units, money(units * cost));
        const double sum = line_cost_total(*ln);
        // Only a line with paid units can take the correction, because its cost is found by
        // dividing by them. The strict comparison keeps the first of several equal lines, and the
        // start value of -1 lets a line with a zero total qualify.
        if (units > 0 && sum > largest_sum) {
            largest = ln;
            largest_sum = sum;
        }
    }
    // The lines' amounts are each rounded to the qəpik; what their sum misses of the
    // discounted total goes to the largest line, where it moves its unit cost least.
    const double rest = money(target - lines_total(lines));
    // Without a line to carry it the difference stays, and a correction that would push the line's
    // total below zero is not made.
    if (!largest || rest == 0 || largest_sum + rest < 0) return;
    // Reading the value directly is valid here: a line whose units cannot be read counted as 0
    // above and was never chosen as the largest.
    const double units = *paid_units(*largest);
    const double amount = money(largest_sum + rest);
    largest->cost = cost_for_amount(amount / units, units, amount);
}

// The tag is searched for as plain text, so repeating the same discount does not add it twice. A
// new tag follows an existing note after "; " and stands alone in an empty one.
std::string note_with_tag(const std::string& note, const std::string& tag) {
    const std::string kept = trim(note);
    if (kept.find(tag) != std::string::npos) return kept;
    return kept.empty() ? tag : kept + "; " + tag;
}

// ----- The discount -----

void ReceiptDiscount::_recv_discount() {
    if (screen_.state().recv_lines.empty()) {
        receipt_notice(screen_, "Qaimə boşdur", COLOR_AMBER, true);
        return;
    }
    // An empty total means the lines cannot be summed, so the discount stops before asking
    // anything.
    const std::optional<double> total = screen_._recv_recalc();
    if (!total) {
        ctx_.dialogs().warning(DISCOUNT_TITLE, "Əvvəlcə say və alış qiymətlərini düzgün doldurun.");
        return;
    }
    const std::optional<ChosenLines> chosen = choose_lines(ctx_, screen_, DISCOUNT_TITLE, "Endirim hansı mallara?",
                                                           "Cədvəldə seçdiyiniz sətirlər (Ctrl / Shift + klik)");
    if (!chosen) return;
    const std::string count = std::to_string(chosen->keys.size());
    // The base covers just the lines to be discounted. The limits of an amount, the target and the
    // figure shown in the dialog all follow from it, so it must match the lines passed to
    // apply_discount.
    const double base = chosen->partial ? lines_total(lines_of(screen_.state().recv_lines, chosen->keys))
                                        : *total;
    const std::optional<DiscountAnswer> answer =
        _ask_discount(chosen->partial ? std::string(DISCOUNT_TITLE) + " — seçilən " + count + " mal" : DISCOUNT_TITLE, base);
    if (!answer) return;
    const DiscountCheck check = discount_plan(*answer, base);
    if (!check.plan) {
        ctx_.dialogs().warning(DISCOUNT_TITLE, check.refusal);
        return;
    }
    const DiscountPlan& plan = *check.plan;
    // The lines are looked up again: the dialog's own event loop stood between.
    const std::vector<ReceivingLine*> lines = lines_of(screen_.state().recv_lines, chosen->keys);
    apply_discount(lines, plan.factor, plan.target);
    screen_._recv_redraw();
    // Measured again from the changed lines instead of taken from the plan, so the notice shows
    // the total actually reached, even where the correction was not possible.
    const double now = chosen->partial ? lines_total(lines_of(screen_.state().recv_lines, chosen->keys))
                                       : screen_._recv_recalc().value_or(0.0);
    if (chosen->partial)
        if (ListTable* tree = screen_.recv_tree()) tree->call("selection", {"set", chosen->keys});
    // Only a real discount is noted on the receipt; a negative value, which raises the costs, adds
    // no tag and leaves an earlier one in place.
    if (plan.value > 0)
        add_note_tag("Firma endirimi " + plan.label + (chosen->partial ? " (" + count + " mala)" : ""));
    receipt_notice(screen_, "✓ Endirim " + plan.label + ":  " + fmt_money(base) + " → " + fmt_money(now),
                   COLOR_EMERALD);
}

void ReceiptDiscount::add_note_tag(const std::string& tag) {
    ui::Entry* note = screen_.form().note;
    // The entry may be missing or its window already destroyed; the discount then stands without a
    // note.
    if (!note || !ui::window_exists(note->path())) return;
    const std::string text = note_with_tag(note->get(), tag);
    note->erase("0", "end");
    note->insert("0", text);
    screen_.keep_header();
}

// ----- The dialog -----

std::optional<DiscountAnswer> ReceiptDiscount::_ask_discount(const std::string& title, double total) {
    Look& look = ctx_.look();
    ui::Widget* page = ctx_.content_parent();
    ui::Window* owner = page ? page->window() : nullptr;
    // Without a window there is nobody to ask: no discount.
    if (!owner) return std::nullopt;
    auto* win = owner->make<ui::Toplevel>(Record{{"fg_color", look._card()}});
    win->title(title);
    win->transient(*owner);
    // Delayed because Tk refuses a grab on a window that is not yet viewable. The focus below is
    // set later still, at 150 ms.
    win->after(100, [win] { win->grab_set(); });
    // The dialog's callbacks write to this local by reference, so the function must not return
    // while the window lives; wait_window ensures that. Cancel and Escape leave it empty, which
    // the caller takes as no discount.
    std::optional<DiscountAnswer> answer;  // only confirming sets it
    try {
        build_dialog(win, total, answer);
    } catch (...) {
        // A half-built window must not stay on screen, and the member must not keep pointers to
        // its widgets; the error then goes on to the caller.
        win->destroy();
        dialog = Dialog{};
        throw;
    }
    ui::Tk::get().update_idletasks();
    // The requested height is known only after the idle tasks above have laid the widgets out. It
    // comes in screen pixels and is divided back to unscaled units: 450 pixels at a factor of 1.5
    // are 300, so the dialog gets 310, while a content height below 280 gets the minimum of 290.
    const int content_h = static_cast<int>(std::ceil(win->req_height() / win->scaling_factor()));
    DialogKit::_center_dialog(win, DIALOG_WIDTH, std::max(DIALOG_MIN_HEIGHT, content_h + 10));
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    win->after(150, [entry = dialog.entry] { entry->focus(); });
    // Runs events until the window is destroyed, so other handlers can change the receipt before
    // this returns.
    win->wait_window();
    dialog = Dialog{};
    return answer;
}

void ReceiptDiscount::build_dialog(ui::Toplevel* win, double total, std::optional<DiscountAnswer>& answer) {
    Look& look = ctx_.look();
    dialog = Dialog{};
    dialog.win = win;
    dialog.total = win->make<ui::Label>(Record{{"text", "Qaimənin cəmi: " + fmt_money(total)},
                                               {"font", font_spec(13, true)},
                                               {"text_color", look._text()},
                                               {"anchor", "w"}});
    dialog.total->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({18, 6})}});
    dialog.mode = win->make<ui::SegmentedButton>(
        Record{{"values", Texts{PERCENT, AMOUNT}}, {"height", 34}, {"selected_color", COLOR_EMERALD},
               {"selected_hover_color", COLOR_EMERALD_HOVER}},
        [this](const std::string&) { update_hint(); });
    dialog.mode->set(PERCENT);
    dialog.mode->pack(Record{{"anchor", "w"}, {"padx", 20}});
    dialog.hint = win->make<ui::Label>(Record{{"text", ""},
                                              {"font", font_spec(12)},
                                              {"text_color", look._muted()},
                                              {"wraplength", 330},
                                              {"justify", "left"},
                                              {"anchor", "w"}});
    dialog.hint->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 6}});
    // Called once by hand to fill in the text for the initial mode; later changes come through the
    // mode switch's callback.
    update_hint();
    dialog.entry = win->make<ui::Entry>(Record{{"height", 38}, {"width", 260}, {"corner_radius", 10}});
    dialog.entry->pack(Record{{"anchor", "w"}, {"padx", 20}});
    win->make<ui::Label>(Record{{"text", "Geri qaytarmaq üçün mənfi yazın (məs. -5)."},
                                {"font", font_spec(11)},
                                {"text_color", look._muted()},
                                {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({4, 0})}});
    auto* bar = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 14}});
    dialog.cancel = bar->make<ui::Button>(Record{{"text", "Ləğv et"},
                                                 {"width", 110},
                                                 {"fg_color", look._bg()},
                                                 {"text_color", look._text()},
                                                 {"hover_color", look._border()}},
                                          [win] { win->destroy(); });
    dialog.cancel->pack(Record{{"side", "left"}});
    // The entry's text as typed, not trimmed: reading it is the caller's check.
    auto confirm = [win, mode = dialog.mode, entry = dialog.entry, &answer] {
        // Both widgets must be read before the window is destroyed, since they go with it. The
        // mode caption is reduced to the "%" or "m" that discount_plan expects.
        answer = DiscountAnswer{mode->get() == PERCENT ? "%" : "m", entry->get()};
        win->destroy();
    };
    dialog.ok = bar->make<ui::Button>(
        Record{{"text", "Təsdiq"}, {"width", 110}, {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
        confirm);
    dialog.ok->pack(Record{{"side", "right"}});
    dialog.entry->bind("<Return>", [confirm](const ui::Event&) {
        confirm();
        return ui::Flow::Break;
    });
}

void ReceiptDiscount::update_hint() {
    // The mode switch exists before the hint label does, so a call in between has nothing to
    // update.
    if (!dialog.hint) return;
    const bool percent = !dialog.mode || dialog.mode->get() == PERCENT;
    dialog.hint->configure(Record{
        {"text", percent ? "Bütün sətirlərin alış qiyməti bu faizlə azalacaq (məs. 5 və ya 2,5)."
                         : "Bu məbləğ sətirlərə məbləğinə görə bölünəcək — qaimənin cəmi bu qədər azalacaq."}});
}

}  // namespace varokan::app
