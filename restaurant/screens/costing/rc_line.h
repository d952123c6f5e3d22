// One ingredient line of the recipe open in the costing editor, and its conversions to and
// from the store's recipe rows.
//
// Both amounts are kept in the ingredient's own unit (`ing_unit`), as the store keeps them;
// `unit` only says how the line's numbers are shown and typed (a "kq" ingredient may be
// shown in "q": the shown number is the amount times rs_line_factor). A line's cost is
// gross × unit_cost whatever its unit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::restaurant {

struct RcLine {
    std::string ingredient_id;  // unique within the recipe; the row id of its table row
    std::string name;           // "— silinib —" for an ingredient that no longer exists
    std::string ing_unit;       // the ingredient's own unit; "" when it no longer exists
    std::string unit;           // the unit the line is shown and typed in
    double unit_cost = 0;       // manat per one ing_unit; 0 when the store knows none
    double gross = 0;           // in ing_unit
    std::optional<double> net;  // in ing_unit; none: the net equals the gross
    bool archived = false;
};

using RcLines = std::vector<RcLine>;

// The lines of the store's recipe rows (rs_recipe), in their order: the line unit made
// valid for the ingredient's unit, a net within 1e-9 of the gross read as none.
RcLines rc_lines_from_rows(const Records& rows);
// The rows rs_save_recipe takes: ingredient_id, qty_gross, qty_net (the gross when the net
// is none) and unit, in line order.
Records rc_rows_for_save(const RcLines& lines);

}  // namespace varokan::restaurant
