/*
 * Shows the sellers with their unpaid bonus and records payouts against it. _seller_bonus_dialog
 * builds the fixed parts once, and paint_payouts fills the list from the bonus_map callback and
 * the bottom line from the store. A row's pay button leads to pay_seller, which asks for a sum,
 * checks it, stores it, and then has everything drawn again from fresh figures before it tells the
 * caller through after_pay. The pay path and the drawing share one BonusWindow.
 */
#include "app/screens/sellers/seller_bonus_window.h"

#include <memory>

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/pos/font_spec.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int PAYOUT_WIDTH = 640, PAYOUT_HEIGHT = 500;
constexpr int PAYOUT_GRAB_MS = 100;
constexpr int PAYOUT_WRAP = 520;
constexpr int SHOWN_PAYOUTS = 5;
// Absorbs fractions smaller than a qəpik, both in the upper limit of a payout and in the remainder
// shown. An unpaid bonus of 7.997 lets 8.00 through, since the limit is 8.001, while 8.01 is
// refused.
constexpr double OVER_TOLERANCE = 0.004;
const char* const PAYOUT_TITLE = "Bonus ödənişi";

// The window's lasting parts, shared by the drawing and the pay actions.
struct BonusWindow {
    // A copy of the caller's context, but the store, look and dialogs inside it are references and
    // must outlive the window.
    SellerBonusContext ctx;
    ui::Toplevel* win = nullptr;
    ui::ScrollableFrame* list = nullptr;
    ui::Label* payouts = nullptr;
};

// Declared early because the calls form a ring: drawing makes the rows, a row's button pays, and
// paying draws again.
void paint_payouts(const std::shared_ptr<BonusWindow>& w);

// amt is the unpaid bonus as it stood when the row was drawn. It serves as the suggested answer
// and as the upper limit; the next drawing gives the buttons new amounts.
void pay_seller(const std::shared_ptr<BonusWindow>& w, const std::string& name, double amt) {
    Dialogs& over = w->ctx.dialogs.over(w->win);
    const std::optional<std::string> answer =
        over.ask_value(PAYOUT_TITLE,
                       name + " — ödənilməmiş bonus: " + fmt_money(amt) +
                           "\n\nNə qədər ödənildi? (hamısı və ya bir hissəsi)",
                       plain_money(amt));
    if (!answer) return;
    // With no default, an empty answer is refused just like text that is no number.
    const std::optional<double> v = _num(answer, std::nullopt);
    if (!v || *v <= 0 || *v > amt + OVER_TOLERANCE) {
        over.warning(PAYOUT_TITLE, "Məbləğ 0 ilə " + fmt_money(amt) + " arasında olmalıdır.");
        return;
    }
    // Stored before the repaint, because paint_payouts asks bonus_map and the store again and
    // would otherwise show the figures from before the payout.
    w->ctx.store.seller_bonus_pay(name, w->ctx.payer, *v);
    paint_payouts(w);
    if (w->ctx.after_pay) w->ctx.after_pay();
}

void seller_row(const std::shared_ptr<BonusWindow>& w, const std::string& name, const Record& f) {
    Look& look = w->ctx.look;
    const double bonus = number_of(member(f, "bonus"));
    const double paid = number_of(member(f, "paid"));
    auto* row = w->list->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 10}});
    row->pack(Record{{"fill", "x"}, {"padx", 8}, {"pady", 3}});
    if (w->ctx.may_pay) {
        // Packed to the right ahead of the amount, so the button takes the outer edge, the amount
        // stands next to it and the name's frame fills what remains.
        auto* b = row->make<ui::Button>(Record{{"text", "💵  Ödə"},
                                               {"width", 90},
                                               {"height", 30},
                                               {"corner_radius", 8},
                                               {"fg_color", COLOR_EMERALD},
                                               {"hover_color", COLOR_EMERALD_HOVER}},
                                        [w, name, bonus] { pay_seller(w, name, bonus); });
        // Zero or a negative bonus leaves nothing to pay; the negated test also catches NaN, which
        // a plain bonus <= 0 would let through.
        if (!(bonus > 0)) b->configure(Record{{"state", "disabled"}});
        b->pack(Record{{"side", "right"}, {"padx", Record::array({6, 12})}, {"pady", 8}});
    }
    // Amber marks money still owed to the seller, red a balance below zero, and the muted colour a
    // settled one.
    const std::string color = bonus > 0 ? COLOR_AMBER : bonus < 0 ? COLOR_RED : look._muted();
    row->make<ui::Label>(Record{{"text", fmt_money(bonus)}, {"font", font_spec(15, true)}, {"text_color", color}})
        ->pack(Record{{"side", "right"}, {"padx", 6}});
    auto* left = row->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    left->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 12}, {"pady", 6}});
    left->make<ui::Label>(Record{{"text", name}, {"font", font_spec(14, true)}, {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}});
    std::string month = "bu ay: " + text_of(member(f, "count")) + " satış · " +
                        fmt_money(member(f, "sales"));
    if (paid != 0) month += "   ·   ödənib: " + fmt_money(paid);
    left->make<ui::Label>(Record{{"text", month}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}});
}

// Draws the list from nothing each time. The loop destroys the last child until none is left, so
// it relies on destroy() taking the child out of children().
void paint_payouts(const std::shared_ptr<BonusWindow>& w) {
    if (!w->win->exists()) return;
    while (!w->list->children().empty()) w->list->children().back()->destroy();
    // The callback may be unset; that case and an empty map both end in the hint text instead of
    // rows.
    const Record map = w->ctx.bonus_map ? w->ctx.bonus_map() : Record::object();
    if (!map.is_object() || map.empty())
        w->list->make<ui::Label>(Record{{"text", "Satıcı yoxdur — Parametrlər → Bonus → Satıcılar."},
                                        {"font", font_spec(13)},
                                        {"text_color", w->ctx.look._muted()}})
            ->pack(Record{{"pady", 24}});
    else
        for (const auto& [name, figures] : map.items()) seller_row(w, name, figures);
    const Record latest = w->ctx.store.seller_bonus_payouts(SHOWN_PAYOUTS);
    // Leaves the label untouched, so before the first payout it keeps the empty text it was made
    // with.
    if (!latest.is_array() || latest.empty()) return;
    std::string line = "Son ödənişlər:  ";
    for (size_t i = 0; i < latest.size(); ++i) line += (i ? "   •   " : "") + payout_item(latest[i]);
    w->payouts->configure(Record{{"text", line}});
}

}  // namespace

std::string payout_item(const Record& payout) {
    const auto at = parse_iso_local(text_of(member(payout, "at")));
    // A time that cannot be parsed just drops out of the item; the seller and the amount are still
    // written.
    std::string item = (at ? format_local(*at, "%d.%m.%Y %H:%M") : "") + "  " +
                       text_of(member(payout, "seller")) + " — " +
                       fmt_money(number_of(member(payout, "amount"), 0.0));
    const double left = number_of(member(payout, "left"), 0.0);
    // A remainder of 0.003 counts as settled and is not mentioned, while 2.50 is added in
    // brackets.
    if (left > OVER_TOLERANCE) item += " (qalan " + fmt_money(left) + ")";
    return item;
}

ui::Toplevel* _seller_bonus_dialog(const SellerBonusContext& ctx, ui::Window& owner) {
    // Callers must expect null here, since no window is made.
    if (!ctx.bonus_on) {
        ctx.dialogs.info("Satıcı bonusu", "Satıcı bonusu bu mağazada söndürülüb.");
        return nullptr;
    }
    // Once this function returns, the pay buttons' handlers alone hold this state. For a user
    // without the pay right it ends here, and the close and Escape handlers do not need it.
    auto w = std::make_shared<BonusWindow>(BonusWindow{ctx});
    Look& look = ctx.look;
    auto* win = owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    w->win = win;
    win->title("Satıcı bonusları");
    win->transient(owner);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(Record{{"text", "🏅  Satıcı bonusları"}, {"font", font_spec(18, true)},
                                 {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 2})}});
    card->make<ui::Label>(
            Record{{"text", "Satıcılar bu ayın satışına görə sıralanır. Satıcıya pul veriləndə «Ödə» "
                            "basın — tam və ya bir hissəsini yazın, ödənilən məbləğ bonusdan çıxılır."},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()},
                   {"anchor", "w"},
                   {"justify", "left"},
                   {"wraplength", PAYOUT_WRAP}})
        ->pack(Record{{"fill", "x"}, {"padx", 18}});
    // The close button and the payouts line first, at the bottom, so that the list gives
    // way when the window is short.
    _btn2(look, card, "Bağla", [win] { win->destroy(); }, 40)
        ->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", Record::array({10, 16})}});
    w->payouts = card->make<ui::Label>(Record{{"text", ""},
                                              {"font", font_spec(11)},
                                              {"text_color", look._muted()},
                                              {"anchor", "w"},
                                              {"justify", "left"},
                                              {"wraplength", PAYOUT_WRAP}});
    w->payouts->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}});
    w->list = card->make<ui::ScrollableFrame>(
        Record{{"fg_color", look._bg()}, {"corner_radius", 12}, {"height", 260}});
    w->list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 18}, {"pady", Record::array({12, 6})}});
    // Uses both the list and the payouts label, so it can run only after the two have been made.
    paint_payouts(w);
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, PAYOUT_WIDTH, PAYOUT_HEIGHT);
    grab_later(win, PAYOUT_GRAB_MS);
    return win;
}

}  // namespace varokan::app
