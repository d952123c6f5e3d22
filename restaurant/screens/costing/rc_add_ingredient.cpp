// Adding ingredients to the open recipe by name, and a new raw material made from the
// recipe (a stand-in until their own work lands).
#include "restaurant/screens/costing/rs_costing_screen.h"

namespace varokan::restaurant {

std::vector<Record> RsCostingScreen::_rc_suggest(const std::string&) { return {}; }

bool RsCostingScreen::_rc_add_line(const Record& p, bool) {
    const std::string id = text_of(member(p, "id"));
    if (id.empty() || _rc_line(id)) return false;
    RcLine ln;
    ln.ingredient_id = id;
    ln.name = text_of(member(p, "name"));
    ln.ing_unit = text_of(member(p, "unit"));
    ln.unit = _rc_valid_unit(member(p, "unit"), nullptr);
    _rc_lines.push_back(ln);
    _rc_mark_dirty();
    _rc_redraw();
    return true;
}

void RsCostingScreen::_rc_new_raw() {}

}  // namespace varokan::restaurant
