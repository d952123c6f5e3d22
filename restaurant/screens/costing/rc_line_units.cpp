// Line units, the yield and the amounts that look typed in the wrong unit (a stand-in
// until their own work lands).
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/recipe_units.h"

namespace varokan::restaurant {

std::string RsCostingScreen::_rc_valid_unit(const Record& ing_unit, const Record& unit) {
    const auto allowed = rs_line_units(ing_unit);
    const std::string wanted = text_of(unit);
    for (const auto& u : allowed)
        if (u.first == wanted) return wanted;
    return allowed.empty() ? text_of(ing_unit) : allowed.front().first;
}

void RsCostingScreen::_rc_toggle_unit(const std::string&) {}
std::optional<double> RsCostingScreen::_rc_yield_value() { return 1.0; }
std::string RsCostingScreen::_rc_suspicious(const RcLine&) { return ""; }

}  // namespace varokan::restaurant
