/*
 * Lets the cashier type a discount as a percentage or an amount, shows its effect on the base sum
 * while typing and hands the resulting rule to the caller. parse() is the single reading of the
 * field, shared by preview() and apply(), so what is previewed is what gets applied. The dialog
 * only displays the cashier's limit: a refusal comes as text from the on_apply_ step and keeps the
 * window open. Applying and removing end through finish(), which also gives the focus to the
 * search, while cancelling goes through close() alone.
 */
#include "app/screens/pos/discount_dialog.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/widget_ref.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/audit_rules.h"
#include "store/editions.h"
#include "store/pricing.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int SIDE = 18;   // the elements' margin inside the card
constexpr int WRAP = 316;  // where the heading and the error line wrap: the card's width inside
constexpr int GRAB_MS = 100;
// Later than the grab, so the entry takes the focus after the grab has been tried.
constexpr int FOCUS_MS = 150;

// Whether `s` is a number in plain decimal form: a sign, digits with at most one point, an
// exponent. Hexadecimal, "nan", "inf" and anything around the number are not.
bool decimal_form(const std::string& s) {
    size_t i = 0;
    // Moves i over a run of digits and returns how many there were. The cast is needed because
    // std::isdigit is undefined for negative values, which the bytes of non-ASCII letters can be
    // where char is signed.
    const auto digits = [&] {
        const size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass, while "." and
    // "+" have none and fail.
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent mark needs digits after it: "1e3" passes, "1e" and "1e+" do not.
        if (digits() == 0) return false;
    }
    // Whatever is left over makes the text no number: "5%" stops at the percent sign, and "1.2.3"
    // at the second point.
    return i == s.size();
}

}  // namespace

// Has three outcomes: a rule, an error text, or neither. Neither means no discount, which is how a
// blank field and a zero are read. For example " 12,5 " is trimmed, becomes "12.5" and gives a
// rule with the value 12.5.
TypedDiscount DiscountDialog::parse(const std::string& text, bool percent) {
    std::string s = trim_ascii(text);
    // The comma is turned into a point first, as decimal_form accepts only the point. A grouped
    // number such as "1,000.50" thereby gets two points and is refused rather than misread.
    for (char& c : s)
        if (c == ',') c = '.';
    if (s.empty()) return {};
    // The form is checked before std::strtod, which would also take hexadecimal and "nan", and
    // would read "5abc" as 5 without complaint.
    const double v = decimal_form(s) ? std::strtod(s.c_str(), nullptr) : NAN;
    // Catches both the NAN set above and a number too large for a double: "1e999" has a valid
    // form, but std::strtod returns infinity for it.
    if (!std::isfinite(v)) return {nullptr, "Rəqəm daxil edin"};
    if (v < 0) return {nullptr, "Mənfi ola bilməz"};
    if (percent && v > 100) return {nullptr, "Faiz 100-dən çox ola bilməz"};
    // "-0" ends here too, since negative zero is not less than zero but equals it.
    if (v == 0) return {};
    return {Record{{"type", percent ? "percent" : "amount"}, {"value", v}}, ""};
}

// A limit of 100 or more reads as "limitsiz"; a limit of 15 is shown as a percentage.
std::string DiscountDialog::info_text(double base, double limit) {
    return "Məbləğ: " + fmt_money(base) +
           "   •   Limitiniz: " + (limit >= 100 ? std::string("limitsiz") : _fmt(limit) + "%");
}

// The result is rounded again after the subtraction, so a binary remainder of the two sums does
// not reach the screen.
std::string DiscountDialog::preview_text(double base, const Record& rule) {
    const double off = calc_discount(rule, base);
    return "Endirim: −" + fmt_money(off) + "   →   " + fmt_money(money(base - off));
}

// The order matters: build() makes the widgets that bind_keys() and preview() use, and the preview
// is filled in before the fit, so the window is measured with that line in place.
DiscountDialog::DiscountDialog(Host host, const std::string& title, double base,
                               const Record& current, double limit, Apply on_apply)
    : host_(std::move(host)), base_(base), limit_(limit), on_apply_(std::move(on_apply)) {
    build(title, current);
    bind_keys();
    preview();
    DialogKit::_fit_dialog(win, card, WIDTH);
    ui::Toplevel* w = win;
    w->after(GRAB_MS, [w] {
        try {
            w->grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the dialog works without the grab.
        }
    });
    // The dialog may have been closed within these 150 ms, and entry is null after that.
    w->after(FOCUS_MS, [this] {
        if (open()) entry->focus();
    });
}

DiscountDialog::~DiscountDialog() {
    closing_ = true;  // the window ending with its owner: nothing to give the focus back to
    // The window is destroyed directly and not through close(), so the owner's closed callback
    // does not run while the dialog is being destructed.
    if (open()) win->destroy();
}

// A non-null win is not enough, as the window can end together with its owner. The path saved
// while building is used, so a window that may be gone is not asked for it.
bool DiscountDialog::open() const {
    return win && ref_live(&host_.owner, WidgetRef{win, win_path_}) != nullptr;
}

void DiscountDialog::build(const std::string& title, const Record& current) {
    Look& look = host_.look;
    win = host_.owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_path_ = win->path();
    win->title("Endirim");
    win->geometry("380x440");
    win->transient(host_.owner);
    win->resizable(false, false);
    card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});

    // Makes the label without packing it; each caller packs it with its own gaps.
    const auto line = [&](const std::string& text, int size, const std::string& color, bool bold) {
        auto* l = card->make<ui::Label>(Record{{"text", text},
                                               {"font", font_spec(size, bold)},
                                               {"text_color", color},
                                               {"wraplength", WRAP},
                                               {"justify", "left"},
                                               {"anchor", "w"}});
        return l;
    };
    heading = line(title, 16, look._text(), true);
    heading->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({16, 2})}});
    info = line(info_text(base_, limit_), 12, look._muted(), false);
    info->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({0, 10})}});

    const bool has_current = current.is_object() && !current.empty();
    // Any stored type other than "percent" opens the dialog on the amount. Without a current
    // discount it opens on the percentage.
    const bool amount = has_current && text_of(member(current, "type")) != "percent";
    mode = card->make<ui::SegmentedButton>(
        Record{
            {"values", Record::array({PERCENT, AMOUNT})}, {"height", 34}, {"font", font_spec(13)}},
        [this](const std::string&) { preview(); });
    mode->set(amount ? AMOUNT : PERCENT);
    mode->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({0, 10})}});

    entry = card->make<ui::Entry>(Record{{"height", 42},
                                         {"font", font_spec(16)},
                                         {"fg_color", look._bg()},
                                         {"border_color", look._border()},
                                         {"text_color", look._text()},
                                         {"placeholder_text", "Dəyər"}});
    entry->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({0, 8})}});
    if (has_current) entry->insert("0", _fmt(number_of(member(current, "value"))));

    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({0, 10})}});
    for (int i = 0; i < 4; ++i) {
        const int pct = PRESETS[i];
        auto* b = row->make<ui::Button>(Record{{"text", std::to_string(pct) + "%"},
                                               {"height", 32},
                                               {"width", 60},
                                               {"fg_color", look._bg()},
                                               {"hover_color", look._border()},
                                               {"text_color", look._text()},
                                               {"font", font_spec(13)}},
                                        [this, pct] { set_pct(pct); });
        // The gaps lie only between the buttons: the first gets 0 and 3, the middle two 3 and 3,
        // the last 3 and 0, so the row lines up with the field above.
        b->grid(Record{{"row", 0},
                       {"column", i},
                       {"sticky", "ew"},
                       {"padx", Record::array({i ? 3 : 0, i < 3 ? 3 : 0})}});
        row->columnconfigure(i, Record{{"weight", 1}, {"uniform", "preset"}});
        presets.push_back(b);
    }

    prev_lbl = line("", 13, look._text(), false);
    prev_lbl->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({2, 2})}});
    err_lbl = line("", 12, COLOR_RED, false);
    err_lbl->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({0, 6})}});
    build_buttons(has_current);
}

// The button row comes last but is packed ahead of the rest at the card's bottom edge, so
// that a window too short for the content takes the room from the texts, not the buttons.
void DiscountDialog::build_buttons(bool has_current) {
    Look& look = host_.look;
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"side", "bottom"},
                     {"fill", "x"},
                     {"padx", SIDE},
                     {"pady", Record::array({4, 16})},
                     {"before", heading->path()}});
    Record opts{{"height", 40},
                {"fg_color", look._bg()},
                {"hover_color", look._border()},
                {"font", font_spec(13)}};
    // With a discount in place the left button removes it, and leaving without a change is done
    // with Escape or the window's close button.
    if (has_current) {
        opts["text"] = "Endirimi sil";
        opts["text_color"] = COLOR_RED;
        left = row->make<ui::Button>(opts, [this] { remove(); });
    } else {
        opts["text"] = "Ləğv et";
        opts["text_color"] = look._text();
        left = row->make<ui::Button>(opts, [this] { close(); });
    }
    ok = row->make<ui::Button>(Record{{"text", "✓  Tətbiq et"},
                                      {"height", 40},
                                      {"font", font_spec(14, true)},
                                      {"fg_color", COLOR_EMERALD},
                                      {"hover_color", COLOR_EMERALD_HOVER}},
                               [this] { apply(); });
    left->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    ok->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});
    for (int c = 0; c < 2; ++c)
        row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "buttons"}});
}

void DiscountDialog::bind_keys() {
    // The release of the Enter that applied would empty a refusal as soon as it is shown:
    // only the other keys run the preview.
    entry->bind("<KeyRelease>", [this](const ui::Event& e) {
        if (e.keysym != "Return" && e.keysym != "KP_Enter") preview();
        return ui::Flow::Go;
    });
    for (const char* key : {"<Return>", "<KP_Enter>"})
        entry->bind(key, [this](const ui::Event&) {
            apply();
            return ui::Flow::Break;
        });
    // Bound to the window and not to the entry, so Escape also works when the focus is on another
    // widget of the dialog.
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
}

// Tests whether the selected text begins with "Faiz". Before the switch is built, and after
// close(), the answer is false.
bool DiscountDialog::percent_selected() const { return mode && mode->get().rfind("Faiz", 0) == 0; }

void DiscountDialog::preview() {
    if (!open()) return;
    // The old refusal is cleared first. After that either the preview or the error is filled in,
    // so the two do not stand side by side.
    err_lbl->configure(Record{{"text", ""}});
    const TypedDiscount typed = parse(entry->get(), percent_selected());
    if (!typed.error.empty()) {
        prev_lbl->configure(Record{{"text", ""}});
        show_error(typed.error);
        return;
    }
    prev_lbl->configure(Record{{"text", preview_text(base_, typed.rule)}});
}

// A message of several lines (the limit's refusal) shows whole: the window grows to it.
void DiscountDialog::show_error(const std::string& text) {
    err_lbl->configure(Record{{"text", text}});
    // Tk computes sizes when idle; without this the height asked for below would still be that of
    // the old text.
    ui::Tk::get().update_idletasks();
    const double scale = win->scaling_factor() > 0 ? win->scaling_factor() : 1.0;
    const int shown = std::stoi(ui::Tk::get().call({"winfo", "height", win->path()}));
    // The 34 is scaled to the screen, so at a factor of 1.5 it adds 51 to the height the card
    // needs. The window is fitted again only when that sum exceeds its present height, so a short
    // message does not make it jump.
    if (card->req_height() + 34 * scale > shown) DialogKit::_fit_dialog(win, card, WIDTH);
}

// A blank field or a zero is not an error here: the step receives a null rule, the same that
// remove() passes.
void DiscountDialog::apply() {
    if (!open()) return;
    const TypedDiscount typed = parse(entry->get(), percent_selected());
    if (!typed.error.empty()) {
        show_error(typed.error);
        return;
    }
    const Apply step = on_apply_;
    const std::optional<std::string> refusal = step(typed.rule);
    // The step may have closed the dialog itself. The labels are null then, so neither a refusal
    // nor finish() may follow.
    if (!open()) return;
    // No value and an empty text both mean that the discount was accepted.
    if (refusal && !refusal->empty()) {
        show_error(*refusal);
        return;
    }
    finish();
}

void DiscountDialog::remove() {
    if (!open()) return;
    const Apply step = on_apply_;
    step(nullptr);  // a removal closes the dialog whatever the step answers
    finish();
}

// Only fills in the field; applying stays a separate press. The preview is called explicitly
// because text inserted by code releases no key.
void DiscountDialog::set_pct(int pct) {
    if (!open()) return;
    mode->set(PERCENT);
    entry->erase("0");
    entry->insert("0", std::to_string(pct));
    preview();
}

void DiscountDialog::finish() {
    close();
    // Cancelling does not come through here, so it leaves the focus to the owner.
    if (host_.focus_search) host_.focus_search();
}

void DiscountDialog::close() {
    // closing_ stops a second close() that arrives while the window is being destroyed, when win
    // is not yet null.
    if (!open() || closing_) return;
    closing_ = true;
    win->release_and_destroy();
    // The widgets ended with their window, so the pointers to them are cleared together; open() is
    // false from here on.
    win = nullptr;
    card = nullptr;
    heading = info = prev_lbl = err_lbl = nullptr;
    mode = nullptr;
    entry = nullptr;
    presets.clear();
    left = ok = nullptr;
    closing_ = false;
    // Called after the state is cleared, so an owner that calls back into the dialog finds it
    // closed.
    if (host_.closed) host_.closed();
}

}  // namespace varokan::app
