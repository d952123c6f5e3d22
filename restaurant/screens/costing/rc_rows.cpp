#include "restaurant/screens/costing/rc_rows.h"

#include <cmath>
#include <cstdio>

#include "app/kits/form_keys.h"
#include "app/kits/text_format.h"
#include "restaurant/store/recipe_units.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

// The smallest gross the store keeps as more than 0 (it keeps amounts to 6 decimals).
constexpr double SMALLEST_GROSS = 0.0000005;

// How both wrong-unit warnings end.
const std::string DOUBT_END = " nəzərdə tutulubsa, Vahid sütununa klikləyin";

}  // namespace

double rc_factor(const RcLine& ln) { return rs_line_factor(ln.ing_unit, ln.unit); }

double rc_net(const RcLine& ln) { return ln.net.value_or(ln.gross); }

double rc_loss(const RcLine& ln) { return ln.gross > 0 ? (1 - rc_net(ln) / ln.gross) * 100 : 0.0; }

double rc_cost(const RcLine& ln) { return ln.gross * ln.unit_cost; }

std::string rc_shown(double held, double k) { return app::fmt_qty(py_round(held * k, 4)); }

std::string rc_money(double v) { return fmt_money(money(v)); }

std::string rc_percent(double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);  // printf takes an exact half to the even digit
    std::string s = buf;
    if (s == "-0") s = "0";
    return s + "%";
}

RcRow rc_row(const RcLine& ln, const std::string& doubt) {
    const double k = rc_factor(ln);
    const bool has_gross = ln.gross != 0;
    const double loss = rc_loss(ln);
    const double cost = rc_cost(ln);
    RcRow row;
    row.values = {ln.archived ? ln.name + "  (arxivdə)" : ln.name,
                  has_gross ? rc_shown(ln.gross, k) : "— yazın",
                  has_gross ? rc_shown(rc_net(ln), k) : "",
                  rs_line_units(ln.ing_unit).size() > 1 ? ln.unit + "  ⇄" : ln.unit,
                  loss > 0.05 ? rc_percent(loss) : "",
                  ln.unit_cost != 0 ? rc_money(ln.unit_cost) + " / " + ln.ing_unit : "maya yoxdur",
                  cost != 0 ? rc_money(cost) : "—"};
    // A gross below 0 can only come from a damaged store row: as wrong as none at all.
    if (!(ln.gross > 0) || ln.archived)
        row.tags = {"red"};
    else if (ln.unit_cost == 0 || !doubt.empty())
        row.tags = {"amber"};
    return row;
}

std::string rc_edit_text(const RcLine& ln, const std::string& col) {
    const double current = col == "n" ? ln.net.value_or(0.0) : ln.gross;
    if (current == 0) return "";
    // In full, not in the cell's short form: an amount passed on untouched must come back
    // as it was. Nine decimals drop only the noise of the factor's multiplication.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.9f", py_round(current * rc_factor(ln), 9));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

bool rc_commit(RcLine& ln, const std::string& col, const std::string& text, double k) {
    if (col == "n" && trim(text).empty()) {
        ln.net.reset();
        return true;
    }
    const std::optional<double> typed = app::_num(text, std::nullopt);
    if (!typed || !(k > 0)) return false;
    const double v = *typed / k;
    if (!std::isfinite(v) || std::fabs(v) > MAX_QUANTITY) return false;
    if (col == "g") {
        // An amount the store would keep as 0 would be lost on saving.
        if (v < SMALLEST_GROSS) return false;
        ln.gross = v;
        if (ln.net && *ln.net > v) ln.net.reset();
        return true;
    }
    if (v < 0 || v > ln.gross + RC_NET_TOLERANCE) return false;
    if (std::fabs(v - ln.gross) < RC_NET_TOLERANCE)
        ln.net.reset();
    else
        ln.net = v;
    return true;
}

bool rc_toggle(RcLine& ln) {
    const auto units = rs_line_units(ln.ing_unit);
    if (units.size() < 2) return false;
    const double old_k = rs_line_factor(ln.ing_unit, ln.unit);
    size_t at = 0;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].first == ln.unit) at = i;
    const auto& [unit, new_k] = units[(at + 1) % units.size()];
    ln.unit = unit;
    ln.gross = ln.gross * old_k / new_k;
    if (ln.net) ln.net = *ln.net * old_k / new_k;
    return true;
}

std::optional<double> rc_yield_of(const std::string& text) {
    if (text.empty()) return 1.0;  // blanks only are no number: not trimmed first
    const std::optional<double> v = app::_num(text, std::nullopt);
    if (!v || !(*v > 0)) return std::nullopt;
    return v;
}

std::string rc_doubt(const RcLine& ln) {
    if (ln.gross == 0) return "";
    const double f = rc_factor(ln);
    const double shown = ln.gross * f;
    const auto units = rs_line_units(ln.ing_unit);
    const std::string head = ln.name + ": " + app::fmt_qty(py_round(shown, 3)) + " " + ln.unit + " — ";
    if (f > 1 && shown > 0 && shown < 1) return head + units.front().first + DOUBT_END;
    if (f == 1 && (ln.ing_unit == "kq" || ln.ing_unit == "l") && shown >= 20 && units.size() > 1)
        return head + "çox görünür, " + units[1].first + DOUBT_END;
    return "";
}

}  // namespace varokan::restaurant
