/*
 * Lays a recipe out as an A4 request. One pass over the lines formats each table row and adds up
 * the costs; the cost per unit then comes from that sum and the yield, and the food cost from the
 * cost per unit and the price. The helpers turn numbers into text only at the moment a cell or
 * total is written, so the sums work on unrounded values.
 */
#include "restaurant/screens/costing/rc_print_card.h"

#include <cstdio>

#include "app/kits/text_format.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/recipe_units.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// Percentages are first cleared of binary noise (1 − 0.975 is 0.02500000000000002), so that
// an exact half, or exactly the shown-loss bound, is taken as the decimal it stands for.
double clean_percent(double v) { return py_round(v, 6); }

// An amount of `ing_unit` shown in the line unit `unit`: times the factor, to 3 decimals.
std::string shown_amount(double amount, const RcLine& ln) {
    // A line kept as 0.25 kq and shown in q has the factor 1000 and prints as "250 q".
    const double k = rs_line_factor(ln.ing_unit, ln.unit);
    return app::fmt_qty(py_round(amount * k, 3)) + " " + ln.unit;
}

// `v` with `places` decimals; `v` is rounded beforehand, so no tie is left to printf.
std::string fixed(double v, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

std::string azn(double amount) { return spaced_money(amount) + " AZN"; }

}  // namespace

// A net of 0.975 on a gross of 1 loses 2.5 percent, which prints as "2%" because the half goes to
// the even digit. A loss of 0.3 passes the bound and prints as "0%".
std::string rc_loss_text(double gross, double net) {
    // A gross of 0 counts as no loss, which keeps the division away from zero.
    const double loss = gross != 0 ? clean_percent((1 - net / gross) * 100) : 0;
    // A net above its gross gives a negative loss, so its cell stays empty as well.
    if (!(loss > RC_SHOWN_LOSS)) return "";
    return fixed(py_round(loss, 0), 0) + "%";
}

app::A4Request rc_tech_card(const Record& prod, const RcLines& lines, std::optional<double> yield,
                            const std::string& date) {
    // The yield divides the total further down, so it must be above 0 here.
    const double y = yield && *yield > 0 ? *yield : 1.0;
    const std::string unit = text_of(member(prod, "unit"));
    app::A4Request card;
    card.title = "TEXNOLOJİ KART";
    const std::pair<const char*, std::string> fields[] = {
        {"Məhsul:", text_of(member(prod, "name"))},
        {"Növ:", rs_kind_label(rs_kind_of(prod))},
        {"Kateqoriya:", text_of(member(prod, "category"))},
        {"Çıxış:", app::fmt_qty(y) + " " + unit},
        {"Tarix:", date},
    };
    for (const auto& [label, value] : fields) card.meta.emplace_back(label, value);
    card.headers = {"№", "Tərkib", "Brutto", "Netto", "İtki", "Məbləğ"};
    card.aligns = Texts{"l", "l", "r", "r", "r", "r"};
    double total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RcLine& ln = lines[i];
        const double net = ln.net.value_or(ln.gross);
        // The cost follows the gross, since trimming loss is paid for too; the net only feeds its
        // own cell and the loss.
        const double cost = ln.gross * ln.unit_cost;
        total += cost;
        card.rows.push_back(Records{static_cast<int64_t>(i + 1), ln.name,
                                    shown_amount(ln.gross, ln), shown_amount(net, ln),
                                    rc_loss_text(ln.gross, net), spaced_money(cost)});
    }
    // A total of 12 with a yield of 4 costs 3 per unit; at a price of 10 the food cost is 30.0%.
    const double per = total / y;
    card.totals.emplace_back("Reseptin mayası:", azn(total));
    card.totals.emplace_back("Maya — 1 " + unit + ":", azn(per));
    const double price = number_of(member(prod, "price"), 0);
    // Only a dish with a price gets the two sale rows; the price check also protects the division
    // by it.
    if (rs_kind_of(prod) == "dish" && price != 0) {
        const double fc = py_round(clean_percent(per / price * 100), 1);
        card.totals.emplace_back("Satış qiyməti:", azn(price));
        card.totals.emplace_back("Food cost:", fixed(fc, 1) + "%");
    }
    card.signs = {"Aşpaz:", "Müdir:"};
    const std::string id = text_of(member(prod, "id"));
    // An id shorter than 8 characters is taken whole, and an empty one leaves just the prefix.
    card.fname = "texnoloji_kart_" + id.substr(0, 8);
    return card;
}

}  // namespace varokan::restaurant
