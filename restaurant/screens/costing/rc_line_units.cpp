// Line units, the yield and the amounts that look typed in the wrong unit: the window's
// side of the rules in rc_rows.h.
#include "restaurant/screens/costing/rc_rows.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/recipe_units.h"
#include "ui/entry.h"

namespace varokan::restaurant {

std::string RsCostingScreen::_rc_valid_unit(const Record& ing_unit, const Record& unit) {
    const auto allowed = rs_line_units(ing_unit);
    const std::string wanted = text_of(unit);
    for (const auto& u : allowed)
        if (u.first == wanted) return wanted;
    return allowed.empty() ? text_of(ing_unit) : allowed.front().first;
}

void RsCostingScreen::_rc_toggle_unit(const std::string& iid) {
    RcLine* ln = _rc_line(iid);
    if (!ln || !rc_toggle(*ln)) return;
    memory_.last_unit[ln->ing_unit] = ln->unit;
    _rc_mark_dirty();
    _rc_update_row(*ln);
}

std::optional<double> RsCostingScreen::_rc_yield_value() {
    if (!alive(_rc_yield, yield_path_)) return std::nullopt;
    return rc_yield_of(_rc_yield->get());
}

std::string RsCostingScreen::_rc_suspicious(const RcLine& ln) { return rc_doubt(ln); }

}  // namespace varokan::restaurant
