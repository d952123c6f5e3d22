#include "restaurant/screens/costing/rc_line.h"

#include <cmath>

#include "restaurant/screens/costing/rs_costing_screen.h"

namespace varokan::restaurant {

namespace {

constexpr double NET_SAME = 1e-9;  // a net this close to the gross is the gross

}  // namespace

RcLines rc_lines_from_rows(const Records& rows) {
    RcLines lines;
    lines.reserve(rows.size());
    for (const Record& r : rows) {
        RcLine ln;
        ln.ingredient_id = text_of(member(r, "ingredient_id"));
        ln.name = text_of(member(r, "name"));
        ln.ing_unit = text_of(member(r, "ing_unit"));
        ln.unit = RsCostingScreen::_rc_valid_unit(member(r, "ing_unit"), member(r, "unit"));
        ln.unit_cost = number_of(member(r, "unit_cost"));
        ln.gross = number_of(member(r, "qty_gross"));
        // A row without a net (none was stored) nets its gross, as the store reads it.
        const Record& stored_net = member(r, "qty_net");
        const double net = number_of(stored_net);
        if (!stored_net.is_null() && std::fabs(net - ln.gross) > NET_SAME) ln.net = net;
        ln.archived = truth_of(member(r, "archived"));
        lines.push_back(std::move(ln));
    }
    return lines;
}

Records rc_rows_for_save(const RcLines& lines) {
    Records rows;
    rows.reserve(lines.size());
    for (const RcLine& ln : lines)
        rows.push_back(Record{{"ingredient_id", ln.ingredient_id},
                              {"qty_gross", ln.gross},
                              {"qty_net", ln.net.value_or(ln.gross)},
                              {"unit", ln.unit}});
    return rows;
}

}  // namespace varokan::restaurant
