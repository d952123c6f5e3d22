// The list table widget and its Tk queries.
#include "app/list_tables/table_tree.h"

#include <algorithm>

namespace varokan::app {

namespace {

Texts ids_of(const ColumnDefs& columns) { return column_ids(columns); }

}  // namespace

ListTable::ListTable(ui::Widget* parent, const ColumnDefs& columns, const std::string& selectmode,
                     const std::string& style)
    : ui::TkWidget(parent, "ttk::treeview",
                   ui::Words{"-columns", ids_of(columns), "-show", "headings", "-style", style,
                             "-selectmode", selectmode}),
      columns_(columns) {}

// The pointer leads into the table's own copy of the definitions, so it must not outlive the
// table. An unknown id gives null, and of two definitions with one id the first wins.
const ColumnDef* ListTable::column(const std::string& id) const {
    for (const auto& c : columns_)
        if (c.id == id) return &c;
    return nullptr;
}

Texts ListTable::items(const std::string& parent) const {
    return ui::split_list(call("children", {parent}));
}

Texts ListTable::selection() const { return ui::split_list(call("selection")); }

std::string ListTable::focus_item() const { return call("focus"); }

Texts ListTable::values(const std::string& iid) const {
    return ui::split_list(call("item", {iid, "-values"}));
}

Texts ListTable::displayed() const {
    Texts shown = ui::split_list(call("cget", {"-displaycolumns"}));
    if (shown.empty() || (shown.size() == 1 && shown[0] == "#all")) return column_ids(columns_);
    return shown;
}

int ListTable::column_width(const std::string& id) const {
    try {
        return std::stoi(call("column", {id, "-width"}));
    } catch (const std::exception&) {
        // A failed Tk call and an answer that is no number both end here, so 0 can mean an unknown
        // column.
        return 0;
    }
}

std::string ListTable::identify(const std::string& what, int x, int y) const {
    return call("identify", {what, x, y});
}

void ListTable::select_only(const std::string& iid) {
    // Tk's "selection set" takes a list of items, so the id is wrapped in a list of one; as a bare
    // word, an id with a space would be read as two items.
    call("selection", {"set", ui::Words::value_type(Texts{iid})});
    call("focus", {iid});
    call("see", {iid});
}

ui::Widget* ListTable::live_child(const ui::Widget* child, const std::string& path) const {
    if (!child) return nullptr;
    // `child` may point to a widget already destroyed, so it is compared by address and never read
    // through. The path is checked too, because a new child can get the same address.
    for (const auto& c : children())
        if (c.get() == child && c->path() == path) return c->exists() ? c.get() : nullptr;
    return nullptr;
}

ui::Widget* ListTable::live_editor() const { return live_child(_vr_editor, _vr_editor_path); }

}  // namespace varokan::app
