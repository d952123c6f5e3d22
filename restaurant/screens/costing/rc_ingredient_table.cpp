// The ingredient table of the recipe editor (a stand-in until the table's own work lands:
// rows show the name and the gross amount only).
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/screens/costing/rs_costing_screen.h"

namespace varokan::restaurant {

RcLine* RsCostingScreen::_rc_line(const std::string& iid) {
    if (iid.empty()) return nullptr;
    for (RcLine& ln : _rc_lines)
        if (ln.ingredient_id == iid) return &ln;
    return nullptr;
}

std::pair<Record, Texts> RsCostingScreen::_rc_row(const RcLine& ln) {
    return {Record::array({ln.name, ln.gross, "", ln.unit, "", "", ""}), {}};
}

void RsCostingScreen::_rc_redraw() {
    if (!alive(_rc_lt, lt_path_)) return;
    std::vector<app::TableRow> rows;
    for (const RcLine& ln : _rc_lines) {
        auto [values, tags] = _rc_row(ln);
        rows.push_back({ln.ingredient_id, values, tags});
    }
    app::TableKit::_tree_fill(*_rc_lt, rows);
    _rc_summary();
}

void RsCostingScreen::_rc_update_row(const RcLine&) { _rc_redraw(); }
void RsCostingScreen::_rc_click(const ui::Event&) {}
ui::Flow RsCostingScreen::_rc_dclick(const ui::Event&) { return ui::Flow::Go; }
ui::Flow RsCostingScreen::_rc_key(const ui::Event&) { return ui::Flow::Go; }
void RsCostingScreen::_rc_edit(const std::string&, const std::string&) {}
void RsCostingScreen::_rc_remove_selected() {}

}  // namespace varokan::restaurant
