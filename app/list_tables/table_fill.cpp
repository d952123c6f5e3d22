// Refilling a table while keeping the user's selection and scroll position, fitting its
// columns into a narrow window, and running a search once the typing pauses.
#include <set>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"

namespace varokan::app {

namespace {

// Values that are not an array give no cells, so the row is still inserted, only blank.
Texts cell_texts(const Record& values) {
    Texts out;
    if (!values.is_array()) return out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back(text_of(v));
    return out;
}

}  // namespace

void TableKit::_tree_fill(ListTable& tree, const std::vector<TableRow>& rows) {
    // Selection and scroll position have to be read before the delete below, which clears both.
    const Texts was_selected = tree.selection();
    const std::set<std::string> selected(was_selected.begin(), was_selected.end());
    const Texts old_rows = tree.items();
    double top = 0.0;
    if (!old_rows.empty()) {
        const Texts view = ui::split_list(tree.call("yview"));
        if (!view.empty()) top = std::stod(view[0]);
        tree.call("delete", {old_rows});
    }

    ui::Tk& tk = ui::Tk::get();
    // One command is reused for every row, with only slots 5, 7 and 9 (id, values, tags) replaced.
    // Row ids must be unique within a fill, since ttk refuses to insert an id the tree already
    // holds.
    ui::Words words{tree.path(), "insert", "", "end", "-id", "", "-values", "", "-tags", ""};
    Texts again;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        Texts tags = row.tags;
        // Counting from 0, rows 1, 3, 5 and so on take the striped background.
        if (i % 2 == 1) tags.push_back("odd");
        words[5] = row.iid;
        words[7] = cell_texts(row.values);
        words[9] = tags;
        tk.call(words);
        if (selected.count(row.iid)) again.push_back(row.iid);
    }
    if (!again.empty()) tree.call("selection", {"set", again});
    tree.call("yview", {"moveto", top});
}

void TableKit::_tree_autofit(ListTable& tree, const ColumnDefs& cols) {
    // No plan means the table is too narrow to fit, as it can be before it is laid out; the
    // present widths then stay.
    const auto plan = fit_columns(cols, tree.width(), _table_scale());
    if (!plan) return;
    for (const ColumnFit& f : *plan) {
        if (f.minwidth)
            tree.call("column", {f.id, "-width", f.width, "-minwidth", *f.minwidth});
        else
            tree.call("column", {f.id, "-width", f.width});
    }
    root_.after_idle([this] {
        if (_recv_cur_place) _recv_cur_place();
    });
}

void TableKit::_tree_fit_when_narrow(ListTable& tree, std::function<ColumnDefs()> cols) {
    tree.bind(
        "<Configure>",
        [this, &tree, cols = std::move(cols)](const ui::Event&) {
            // Only displayed columns count. Columns of 300, 400 and 250 pixels make 950 and are
            // refitted at a width of 900 but left alone at 1000, so a wide window keeps the user's
            // own widths.
            int total = 0;
            for (const std::string& id : tree.displayed()) total += tree.column_width(id);
            if (total > tree.width()) _tree_autofit(tree, cols());
            return ui::Flow::Go;
        },
        true);
}

// Each key has one pending timer, and a new call replaces it: three calls within ms run only the
// last fn, ms after the third. Other keys are not disturbed.
void TableKit::_debounced(const std::string& key, ui::Callback fn, int ms) {
    if (auto it = deb_jobs_.find(key); it != deb_jobs_.end() && !it->second.empty()) {
        try {
            root_.after_cancel(it->second);
        } catch (const std::exception&) {
            // The timer has run already.
        }
    }
    deb_jobs_[key] = root_.after(ms, std::move(fn));
}

}  // namespace varokan::app
