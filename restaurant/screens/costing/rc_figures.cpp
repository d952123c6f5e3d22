/*
 * Turns recipe lines, a product record and a target percentage into display-ready cards and a
 * hint, keeping no state between calls. The line costs are summed once and divided by the yield,
 * and that unit cost feeds the cards: a dish branches off to the pricing cards, while other kinds
 * get the recipe total.
 */
#include "restaurant/screens/costing/rc_figures.h"

#include <cmath>

#include "app/kits/text_format.h"
#include "app/look/restaurant_palette.h"
#include "restaurant/screens/costing/rc_rows.h"
#include "restaurant/store/product_kinds.h"

namespace varokan::restaurant {

const char* const RC_USAGE_HINT =
    "Sətri seçib rəqəm yazın  ·  iki klik — dəyiş  ·  Vahid ⇄ — kq / q, l / ml  ·  Delete — sil  ·  "
    "netto boşdursa brutto götürülür";
const char* const RC_BAD_YIELD = "Çıxışı düzgün yazın";

namespace {

// How far above the target food cost still counts as a warning rather than a loss.
constexpr double FC_BAND = 10;
// Binary noise of sums and divisions (0.1 + 0.2 of a 1 manat price is 30.000000000000004%)
// must not move a food cost that is on a boundary across it.
constexpr double FC_NOISE = 1e-9;

// For cost 3, price 12 and target 30 the cards work out to 25% food cost, 9 profit and a price of
// 10 (3 * 100 / 30). Without a price the first two show a dash, without a cost the third does.
std::vector<RcCard> dish_cards(double unit_cost, double price, double target) {
    RcCard fc{"—", "food cost", ""};
    if (price > 0) {
        const double f = unit_cost / price * 100;
        fc.value = rc_percent(f);
        fc.color = rc_fc_color(f, target);
    }
    return {fc,
            {price != 0 ? rc_money(price - unit_cost) : "—", "qazanc", ""},
            {unit_cost != 0 ? rc_money(unit_cost * 100 / target) : "—",
             "tövsiyə qiymət (" + app::fmt_qty(target) + "%)", ""}};
}

}  // namespace

double rc_recipe_cost(const RcLines& lines) {
    double sum = 0;
    for (const RcLine& ln : lines) sum += rc_cost(ln);
    return sum;
}

std::string rc_fc_color(double fc, double target) {
    if (fc <= target + FC_NOISE) return app::restaurant::SAGE;
    // With a target of 30, a food cost of 40 is still OCHRE and 40.1 is BRICK.
    if (fc <= target + FC_BAND + FC_NOISE) return app::restaurant::OCHRE;
    return app::restaurant::BRICK;
}

RcSummary rc_summary_of(const RcLines& lines, const Record& prod, std::optional<double> yield,
                        double target) {
    const double cost = rc_recipe_cost(lines);
    // An invalid yield gives a unit cost of 0 instead of a division; bad_yield carries that fact
    // to the caller.
    const double unit_cost = yield ? cost / *yield : 0.0;
    const double price = number_of(member(prod, "price"));
    const std::string unit = text_of(member(prod, "unit"));
    RcSummary out;
    out.bad_yield = !yield;
    out.cards.push_back({rc_money(unit_cost), "maya — 1 " + unit, ""});
    if (rs_kind_of(prod) == "dish") {
        // A NaN or infinite price counts as no price.
        for (RcCard& c : dish_cards(unit_cost, std::isfinite(price) ? price : 0.0, target))
            out.cards.push_back(std::move(c));
    } else {
        // Takes the undivided cost, so the total holds even when the yield is invalid and the
        // caption's amount falls back to 0.
        out.cards.push_back(
            {rc_money(cost), "reseptin cəmi (" + app::fmt_qty(yield.value_or(0.0)) + " " + unit + ")", ""});
    }
    return out;
}

RcHint rc_hint_of(const RcLines& lines) {
    for (const RcLine& ln : lines) {
        const std::string doubt = rc_doubt(ln);
        if (!doubt.empty()) return {"⚠ " + doubt, true};
    }
    return {RC_USAGE_HINT, false};
}

}  // namespace varokan::restaurant
