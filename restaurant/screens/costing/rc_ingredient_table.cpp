// The ingredient table of the recipe editor: one row per line, filled whole or refreshed
// one row at a time, clicks that toggle a line's unit, double clicks, Enter and typed digits
// that open the in-place editor on the gross or net cell, editing carried from row to row,
// and the selected lines removed.
//
// The editor's callbacks may run after the panel was rebuilt (another recipe opened, the
// screen left): they find the screen again through `live` and the line by its id, and do
// nothing once the table they were opened on is gone.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/screens/costing/rc_rows.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "ui/entry.h"

namespace varokan::restaurant {

namespace {

// The column id under x, whatever order the user dragged the columns into; "" outside them.
std::string column_at(const app::ListTable& t, int x) {
    const std::string pos = t.identify("column", x, 0);  // "#1", "#2"... in display order
    if (pos.size() < 2 || pos[0] != '#') return "";
    const Texts shown = t.displayed();
    const size_t n = std::strtoul(pos.c_str() + 1, nullptr, 10);
    return n >= 1 && n <= shown.size() ? shown[n - 1] : "";
}

bool amount_key(const std::string& ch) {
    return ch.size() == 1 && ((ch[0] >= '0' && ch[0] <= '9') || ch[0] == '.' || ch[0] == ',');
}

}  // namespace

RcLine* RsCostingScreen::_rc_line(const std::string& iid) {
    if (iid.empty()) return nullptr;
    for (RcLine& ln : _rc_lines)
        if (ln.ingredient_id == iid) return &ln;
    return nullptr;
}

std::pair<Record, Texts> RsCostingScreen::_rc_row(const RcLine& ln) {
    RcRow row = rc_row(ln, _rc_suspicious(ln));
    Record values = Record::array();
    for (std::string& v : row.values) values.push_back(std::move(v));
    return {values, row.tags};
}

void RsCostingScreen::_rc_redraw() {
    if (alive(_rc_lt, lt_path_)) {
        std::vector<app::TableRow> rows;
        rows.reserve(_rc_lines.size());
        for (const RcLine& ln : _rc_lines) {
            auto [values, tags] = _rc_row(ln);
            rows.push_back({ln.ingredient_id, values, tags});
        }
        app::TableKit::_tree_fill(*_rc_lt, rows);
    }
    _rc_summary();
}

void RsCostingScreen::_rc_update_row(const RcLine& ln) {
    if (alive(_rc_lt, lt_path_) && _rc_lt->call("exists", {ln.ingredient_id}) == "1") {
        auto [values, tags] = _rc_row(ln);
        if (std::stoi(_rc_lt->call("index", {ln.ingredient_id})) % 2 == 1) tags.push_back("odd");
        Texts cells;
        for (const Record& v : values) cells.push_back(text_of(v));
        _rc_lt->call("item", {ln.ingredient_id, "-values", cells, "-tags", tags});
    }
    _rc_summary();
}

void RsCostingScreen::_rc_click(const ui::Event& e) {
    if (!alive(_rc_lt, lt_path_) || _rc_lt->identify("region", e.x, e.y) != "cell") return;
    if (column_at(*_rc_lt, e.x) != "u") return;
    const std::string iid = _rc_lt->identify("row", e.x, e.y);
    if (!iid.empty()) _rc_toggle_unit(iid);
}

ui::Flow RsCostingScreen::_rc_dclick(const ui::Event& e) {
    if (!alive(_rc_lt, lt_path_) || _rc_lt->identify("region", e.x, e.y) != "cell") return ui::Flow::Go;
    const std::string col = column_at(*_rc_lt, e.x);
    if (col == "u") return ui::Flow::Break;  // the unit toggles on the release instead
    _rc_edit(_rc_lt->identify("row", e.x, e.y), col == "n" ? "n" : "g");
    return ui::Flow::Break;
}

ui::Flow RsCostingScreen::_rc_key(const ui::Event& e) {
    if (!amount_key(e.text) || !alive(_rc_lt, lt_path_)) return ui::Flow::Go;
    const std::string row = _rc_lt->focus_item();
    if (row.empty()) return ui::Flow::Go;
    _rc_edit(row, "g");
    // The typed character replaces the amount the editor opened with; the cursor follows it.
    if (ui::Widget* f = _rc_lt->live_editor()) {
        f->call("delete", {0, "end"});
        f->call("insert", {0, e.text});
    }
    return ui::Flow::Break;
}

void RsCostingScreen::_rc_edit(const std::string& iid, const std::string& col) {
    const RcLine* ln = _rc_line(iid);
    if (!ln || !alive(_rc_lt, lt_path_)) return;
    const double k = rc_factor(*ln);
    app::AppContext& ctx = ctx_;
    const std::string table = lt_path_;
    const std::optional<std::string> recipe = _rc_sel;
    // The screen standing now, still on the recipe and the table the editor was opened on.
    auto same = [&ctx, table, recipe]() -> RsCostingScreen* {
        RsCostingScreen* s = live(ctx);
        return s && s->_rc_sel == recipe && s->lt_path_ == table && alive(s->_rc_lt, s->lt_path_) ? s : nullptr;
    };
    auto commit = [same, iid, col, k](const std::string& text) {
        RsCostingScreen* s = same();
        RcLine* line = s ? s->_rc_line(iid) : nullptr;
        if (!line || !rc_commit(*line, col, text, k)) return false;
        s->_rc_mark_dirty();
        s->_rc_update_row(*line);
        return true;
    };
    auto move = [same, col](const std::string& cur, int step) {
        RsCostingScreen* s = same();
        if (!s) return;
        const Texts rows = s->_rc_lt->items();
        const auto at = std::find(rows.begin(), rows.end(), cur);
        const long i = at == rows.end() ? -1 : (at - rows.begin()) + step;
        if (at != rows.end() && i >= 0 && i < static_cast<long>(rows.size())) {
            s->_rc_lt->select_only(rows[i]);
            s->_rc_edit(rows[i], col);
        } else if (alive(s->_rc_add, s->add_path_)) {
            s->_rc_add->focus();
        }
    };
    ctx_.tables()._tree_edit_cell(*_rc_lt, iid, col, rc_edit_text(*ln, col), commit, move);
}

void RsCostingScreen::_rc_remove_selected() {
    if (!alive(_rc_lt, lt_path_)) return;
    const Texts sel = _rc_lt->selection();
    if (sel.empty()) return;
    const std::set<std::string> gone(sel.begin(), sel.end());
    RcLines kept;
    kept.reserve(_rc_lines.size());
    for (RcLine& ln : _rc_lines)
        if (!gone.count(ln.ingredient_id)) kept.push_back(std::move(ln));
    _rc_lines = std::move(kept);
    _rc_mark_dirty();
    _rc_redraw();
}

}  // namespace varokan::restaurant
