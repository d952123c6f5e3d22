// The card's price arithmetic: cost, markup and sale price follow each other as they are
// typed. The markup is the sale price's excess over the cost in percent of the cost.
//
// Each action is a key release of its own entry and runs only when that entry's text
// changed since the rules last ran: a key that changes nothing (an arrow, Home, a modifier)
// must not rewrite the sale price from the rounded markup the card shows.
#include <algorithm>

#include "app/app_context.h"
#include "app/kits/form_keys.h"
#include "app/screens/product_card/card_actions.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

std::string text_in(const ui::Entry* e) { return e ? e->get() : std::string(); }

// The number an entry holds: "," is the decimal point, "%" signs are ignored; no value for
// an empty or unreadable text (blanks between digits, thousands separators...).
std::optional<double> number_in(const ui::Entry* e) {
    std::string s = text_in(e);
    s.erase(std::remove(s.begin(), s.end(), '%'), s.end());
    return _num(s, std::nullopt);
}

// Writes `text` as the whole text of `e`; a disabled (locked) entry is never rewritten.
void put(ui::Entry* e, const std::string& text) {
    if (!e || text_of(e->cget("state")) == "disabled") return;
    e->erase("0", "end");
    if (!text.empty()) e->insert("0", text);
}

}  // namespace

bool CardPrices::changed(const ui::Entry* e, int which) const {
    return !seen_ || (*seen_)[which] != text_in(e);
}

void CardPrices::remember() { seen_ = {text_in(f_.cost_e), text_in(f_.mk_e), text_in(f_.price_e)}; }

void CardPrices::on_cost() {
    if (!changed(f_.cost_e, 0)) return;
    follow_cost();
    remember();
}

void CardPrices::price_from_mk() {
    if (!changed(f_.mk_e, 1)) return;
    price_rule();
    remember();
}

void CardPrices::mk_from_prices() {
    if (!changed(f_.price_e, 2)) return;
    markup_rule();
    remember();
}

void CardPrices::follow_cost() {
    if (f_.keep_price || trim(text_in(f_.mk_e)).empty())
        markup_rule();
    else
        price_rule();
}

void CardPrices::price_rule() {
    const std::optional<double> c = number_in(f_.cost_e), m = number_in(f_.mk_e);
    if (!c || !m || *c <= 0) return;
    // The proposed price is money like any other: the till's one rounding.
    put(f_.price_e, num_txt(money(*c * (1 + *m / 100))));
}

void CardPrices::markup_rule() {
    const std::optional<double> c = number_in(f_.cost_e), p = number_in(f_.price_e);
    if (!c || !p || *c <= 0) {
        put(f_.mk_e, "");
        return;
    }
    put(f_.mk_e, num_txt(py_round((*p / *c - 1) * 100, 1)));
}

}  // namespace varokan::app
