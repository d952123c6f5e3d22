// The payment dialog's bonus row and its customer pickers. The row shows one of four
// states, chosen afresh by every brefresh: a bonus applied (with "Ləğv et"), a usable bonus
// (with the amount entry), a customer with nothing usable, or no customer (with the
// picker). The pickers run while the dialog waits; what they call back checks first that
// the dialog (and the row) still live.
#include "app/screens/pos/payment_bonus_row.h"

#include <algorithm>
#include <cmath>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/payment_dialog_window.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr double TOLERANCE = 0.004;
constexpr int ROW_FONT = 13;        // the label's and the button's size, in points
constexpr int LABEL_SMALLEST = 11;  // the label steps down no further, then wraps
constexpr int BUTTON_MIN = 130;     // the button's width, at least
constexpr int BUTTON_INSIDE = 28;   // the button's own margin around its text
constexpr int ENTRY_ROOM = 84 + 4;  // the amount entry and its gap
constexpr int ROW_MARGINS = 2 * 10 + 2 * 8;

// The width of `text` in the row's bold font at `scaling`, in logical pixels.
int text_width(const std::string& text, double scaling) {
    ui::FontSpec face;
    face.size = ROW_FONT;
    face.bold = true;
    return static_cast<int>(ui::text_px(ui::tk_font(face, scaling), text) / scaling);
}

bool has_customer(const Record& c) { return c.is_object() && !c.empty(); }

// The amount typed into the entry: trimmed, a decimal comma read as a point; `empty` for
// an empty entry; none when it is no number.
std::optional<double> typed_bonus(std::string text, double empty) {
    text = trim(text);
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty()) return empty;
    const double v = number_of(Record(text), NAN);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

void set_credit_customer(CreditContext& credit, const Record& c) {
    credit.cust = c;
    credit.debt = number_of(member(c, "debt"), 0.0);
    const Record& limit = member(c, "credit_limit");
    credit.limit = limit.is_null() || text_of(limit).empty() ? std::nullopt
                                                            : std::optional<double>(number_of(limit, 0.0));
}

// Opens the customer picker under `heading` for the dialog; the dialog's grab goes to the
// picker and comes back when the picker closes, chosen or not.
void open_picker(PaymentHost& host, PaymentDialogPort& dialog, const std::string& heading,
                 std::function<void(const Record&)> on_pick) {
    dialog.release_grab();
    std::weak_ptr<const void> alive = dialog.lifetime();
    host.pick_customer(heading, std::move(on_pick), [&dialog, alive] {
        if (!alive.expired() && dialog.alive()) dialog.grab();
    });
}

}  // namespace

PaymentBonusRow::PaymentBonusRow(PaymentHost& host, PaymentDialogPort& dialog, const BonusContext& ctx,
                                 double& bon)
    : host_(host), dialog_(dialog), ctx_(ctx), bon_(bon) {}

void PaymentBonusRow::build(ui::Frame* card, int width) {
    width_ = width;
    Look& look = host_.look();
    brow = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 10}});
    brow->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, 8})}});
    blbl = brow->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(13, true)}, {"text_color", COLOR_AMBER}, {"anchor", "w"}});
    bbtn = brow->make<ui::Button>(Record{{"text", ""},
                                         {"height", 32},
                                         {"width", 130},
                                         {"corner_radius", 8},
                                         {"font", font_spec(13, true)},
                                         {"fg_color", COLOR_AMBER},
                                         {"hover_color", look._tint(COLOR_AMBER, 0.8)},
                                         {"text_color", "#ffffff"}});
    bbtn->pack(Record{{"side", "right"}, {"padx", 8}, {"pady", 6}});
    // Packed after the button, so that the button keeps the room its text needs and a long
    // label gives way.
    blbl->pack(Record{{"side", "left"}, {"padx", 10}, {"pady", 6}});
    bent = brow->make<ui::Entry>(Record{{"placeholder_text", "hamısı"},
                                        {"width", 84},
                                        {"height", 32},
                                        {"corner_radius", 8},
                                        {"justify", "right"}});
    for (const char* key : {"<Return>", "<KP_Enter>"})
        bent->bind(key, [this](const ui::Event&) {
            bapply();
            return ui::Flow::Break;
        });
    brefresh();
}

double PaymentBonusRow::usable_max() {
    const Record c = host_.sale_customer();
    if (!has_customer(c) || !ctx_.max_fn) return 0.0;
    return money(ctx_.max_fn(c));
}

void PaymentBonusRow::show_entry(bool on) {
    if (!bent) return;
    if (!on) {
        bent->pack_forget();
        return;
    }
    bent->erase("0");
    bent->pack(Record{{"side", "right"}, {"padx", Record::array({0, 4})}, {"pady", 6}, {"after", bbtn->path()}});
}

void PaymentBonusRow::brefresh() {
    if (!blbl || !bbtn) return;
    const Record c = host_.sale_customer();
    show_entry(false);
    if (bon_ > TOLERANCE) {
        blbl->configure(Record{{"text", "🎁  Bonusla: −" + fmt_money(bon_)}});
        bbtn->configure(Record{{"text", "Ləğv et"}, {"state", "normal"}});
        bbtn->set_command([this] { bset(0.0); });
    } else if (has_customer(c)) {
        const double mx = usable_max();
        blbl->configure(Record{{"text", "🎁  Bonus: " + fmt_money(number_of(member(c, "bonus"), 0.0))}});
        bbtn->configure(Record{{"text", "Bonusdan ödə"}, {"state", mx > TOLERANCE ? "normal" : "disabled"}});
        bbtn->set_command([this] { bapply(); });
        show_entry(mx > TOLERANCE);
    } else {
        blbl->configure(Record{{"text", "🎁  Bonus — müştəri seçilməyib"}});
        bbtn->configure(Record{{"text", "👤  Müştəri seç"}, {"state", "normal"}});
        bbtn->set_command([this] { bpick(); });
    }
    fit_label();
}

// The label takes what the button (and the entry) leave of the row: a point smaller at a
// time down to LABEL_SMALLEST, and then it wraps, so that its text is never cut.
void PaymentBonusRow::fit_label() {
    const double scaling = blbl->scaling();
    const int button = std::max(BUTTON_MIN, text_width(text_of(bbtn->cget("text")), scaling) + BUTTON_INSIDE);
    const bool entry = bent && bent->manager() == "pack";
    const int room = std::max(60, width_ - ROW_MARGINS - button - (entry ? ENTRY_ROOM : 0));
    const std::string text = text_of(blbl->cget("text"));
    blbl->configure(Record{{"font", fitted_font(text, ROW_FONT, true, room, scaling, LABEL_SMALLEST)},
                           {"wraplength", room},
                           {"justify", "left"}});
}

void PaymentBonusRow::bset(double v) {
    bon_ = money(std::max(0.0, v));
    if (ctx_.recalc) dialog_.set_total(money(ctx_.recalc(bon_)));
    brefresh();
    dialog_.calc();
}

void PaymentBonusRow::bapply() {
    const double mx = usable_max();
    const std::optional<double> v = typed_bonus(bent ? bent->get() : "", mx);
    if (!v || *v <= 0 || mx <= 0) {
        dialog_.bell();
        return;
    }
    bset(std::min(*v, mx));
}

void PaymentBonusRow::bpick() {
    std::weak_ptr<const int> row_alive = token_;
    std::weak_ptr<const void> dialog_alive = dialog_.lifetime();
    PaymentHost& host = host_;
    PaymentDialogPort& dialog = dialog_;
    open_picker(host, dialog, "Bonus — müştərini seçin", [this, &host, &dialog, row_alive, dialog_alive](const Record& c) {
        if (dialog_alive.expired()) {
            host.set_sale_customer(c);  // the sale keeps the customer; the dialog is gone
            return;
        }
        payment_customer_picked(host, dialog, c, row_alive.expired() ? nullptr : this);
    });
}

void pick_credit_customer(PaymentHost& host, PaymentDialogPort& dialog) {
    std::weak_ptr<const void> alive = dialog.lifetime();
    open_picker(host, dialog, "Nisyə — müştərini seçin", [&host, &dialog, alive](const Record& c) {
        if (alive.expired()) {
            host.set_sale_customer(c);
            return;
        }
        if (!dialog.credit()) dialog.credit().emplace();
        payment_customer_picked(host, dialog, c, nullptr);
    });
}

void payment_customer_picked(PaymentHost& host, PaymentDialogPort& dialog, const Record& c,
                             PaymentBonusRow* bonus_row) {
    Record fresh;
    try {
        fresh = host.fetch_customer(member(c, "id"));
    } catch (const std::exception&) {
        fresh = nullptr;  // the picker's record is used as it is
    }
    const Record& chosen = has_customer(fresh) ? fresh : c;
    try {
        host.set_sale_customer(chosen);
    } catch (const std::exception&) {
        // The cart's redraw failed; the customer is set and the dialog goes on.
    }
    if (std::optional<CreditContext>& credit = dialog.credit()) set_credit_customer(*credit, chosen);
    if (!dialog.alive()) return;
    dialog.grab();
    if (bonus_row) bonus_row->brefresh();
    dialog.show();
}

}  // namespace varokan::app
