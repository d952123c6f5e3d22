// The list table widget: a ttk Treeview showing headings and rows only, with what the
// table widgets keep per table (its columns, the user's column order, the linked search
// entry, the type-ahead word, the open cell editor, the scan handler and the column
// gesture in progress).
//
// Rows are Tk items; every value reaches Tk as a word of its own.
#pragma once

#include <functional>
#include <string>

#include "app/list_tables/table_kit.h"
#include "ui/widget.h"

namespace varokan::app {

// The column gesture of a table's heading row.
struct ColumnDragState {
    std::string col;  // column being resized through the grip ("" none)
    int x0 = 0;       // pointer x at the press that started the resize
    int w0 = 0;       // width of `col` at that press
    std::string mv;   // column whose heading was pressed away from any grip ("" none)
    int mx0 = 0;      // pointer x at that press
    bool moved = false;
};

class ListTable : public ui::TkWidget {
  public:
    ListTable(ui::Widget* parent, const ColumnDefs& columns, const std::string& selectmode,
              const std::string& style = "VR.Treeview");

    const ColumnDefs& columns() const { return columns_; }
    const ColumnDef* column(const std::string& id) const;

    // ---- Tk's answers ----
    Texts items(const std::string& parent = "") const;  // children of `parent` ("" the top level)
    Texts selection() const;
    std::string focus_item() const;  // "" when no row has the focus
    Texts values(const std::string& iid) const;
    // The displayed column ids (all in definition order for "#all" or an empty list).
    Texts displayed() const;
    int column_width(const std::string& id) const;
    std::string identify(const std::string& what, int x, int y) const;  // "region", "row"...
    void select_only(const std::string& iid);  // selection, focus row and scrolled into view

    // A Tcl command that lives as long as the table (bindings on its own bind tag).
    std::string table_command(ui::EventCallback fn) { return own_event(std::move(fn)); }
    std::string table_proc(ui::CommandProc fn) { return own(std::move(fn)); }

    // ---- what the table widgets keep on the table ----
    std::string table_key;   // the layout store's key
    double scale = 1.0;      // the window scaling factor at build
    Texts _vr_order;         // all column ids in the user's order
    std::string _vr_search;  // Tk path of the linked search entry, "" none
    std::string _vr_ta_buf;  // the type-ahead word
    double _vr_ta_t = 0;     // when its last character came (monotonic seconds)
    // The latest cell editor field: a child of the table while it lives.
    ui::Widget* _vr_editor = nullptr;
    std::string _vr_editor_path;
    // Saves the latest cell editor's text as its Enter does (the editor closes and the
    // cursor moves on when the value is taken); nothing once that editor has closed.
    std::function<void()> _vr_editor_save;
    // Set by a screen whose cells may receive barcode scans: gets the scanned code.
    std::function<void(const std::string&)> _vr_scan;
    ColumnDragState drag;
    ui::Widget* head_menu = nullptr;  // made on the first right-click in the heading row
    ui::Widget* row_menu = nullptr;

    // The editor field while it still exists, else null.
    ui::Widget* live_editor() const;
    // A child of the table (its menus, its editor) while it lives, else null.
    ui::Widget* live_child(const ui::Widget* child, const std::string& path) const;

  private:
    ColumnDefs columns_;
};

// Whether `tree` has the row `iid`. The empty id is the tree's root, never a row.
inline bool has_row(const ListTable& tree, const std::string& iid) {
    return !iid.empty() && tree.call("exists", {iid}) == "1";
}

}  // namespace varokan::app
