// The units a recipe line may be shown and typed in. Recipe quantities are always kept in
// the ingredient's own stock unit; a kq or l ingredient may be typed in q or ml, and the
// factor says how many line units make one unit of the ingredient.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::restaurant {

using UnitFactor = std::pair<std::string, double>;

// The entry unit of a stock unit: (q, 1000) for kq, (ml, 1000) for l, else (the unit as
// given, 1). The look-up ignores blanks around the unit and letter case.
UnitFactor rs_input_unit(const Record& unit);
// The units a line of an ingredient in `unit` may use, the ingredient's own first:
// kq → kq, q; l → l, ml; any other unit is its own only line unit.
std::vector<UnitFactor> rs_line_units(const Record& unit);
// Line units in one unit of the ingredient; 1 when `line_unit` (compared exactly) is not
// among the ingredient's line units.
double rs_line_factor(const Record& ing_unit, const Record& line_unit);

}  // namespace varokan::restaurant
