// The list-table kit: the fast table every list screen shows its records in, with its
// filling, fitting and debouncing, the remembered column layouts and the column tracker,
// the in-place cell editor, row actions and the button bar, type-ahead and the export of
// a table to files (app/table_*.cpp). The rules that need no window are in
// app/list_tables/table_kit.h; the widget itself is `ListTable` (app/list_tables/table_tree.h).
//
// The kit is built on a root widget (the main window: timers, the widget search and the
// default parent of its boxes), the look it paints with and a host for the little else
// (app/list_tables/table_host.h); its save dialog, boxes and popups go through `dialogs()`, which a
// test replaces. Screens reach the kit through their context's tables().
//
// Everything here runs on the window thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/list_tables/column_layouts.h"
#include "app/list_tables/table_dialogs.h"
#include "app/list_tables/table_host.h"
#include "app/list_tables/table_kit.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Entry;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
class Look;

class TableKit {
  public:
    TableKit(ui::Widget& root, Look& look, TableHost& host);
    TableKit(const TableKit&) = delete;
    TableKit& operator=(const TableKit&) = delete;

    ui::Widget& root() const { return root_; }
    TableHost& host() const { return host_; }
    ColumnLayouts& layouts() { return layouts_; }
    // The save dialog, message boxes and popups: Tk's own unless others were put in place
    // (the kit owns them; null puts Tk's own back).
    TableDialogs& dialogs() { return *dialogs_; }
    void set_dialogs(std::unique_ptr<TableDialogs> dialogs);

    // --- Fast table: a ttk Treeview in the shared VR.Treeview style with a themed
    // scrollbar, inside a transparent frame the caller places; remembered widths and
    // order applied, the column tracker and the type-ahead attached, the row tags "odd",
    // "red" and "amber" configured. Every build restyles the shared styles with the
    // palette of the moment; the host's _fast_table_look recolours what it wants afterwards.
    std::pair<ui::Widget*, ListTable*> _fast_table(ui::Widget* parent, const ColumnDefs& columns,
                                                   const std::string& selectmode = "browse");
    // The window scaling factor the tables use (1.0 when it cannot be read).
    double _table_scale() const;

    // --- Filling, fitting and debouncing ---
    // Replaces every row (one delete, one insert per row), every second row also tagged
    // "odd"; the rows selected before that come back stay selected, and the view goes
    // back to the same fraction of the list. A Tk error (a repeated iid) reaches the caller.
    static void _tree_fill(ListTable& tree, const std::vector<TableRow>& rows);
    // Fits the columns into the table's present width (stretching columns first, then
    // the fixed ones in proportion), then asks for _recv_cur_place when idle.
    void _tree_autofit(ListTable& tree, const ColumnDefs& cols);
    // Whenever the table is resized narrower than its shown columns, fits the columns that
    // `cols` gives into it rather than leaving the last ones cut off at the right.
    void _tree_fit_when_narrow(ListTable& tree, std::function<ColumnDefs()> cols);
    // Runs `fn` once, `ms` after the last call under `key`.
    void _debounced(const std::string& key, ui::Callback fn, int ms = 250);
    // Redraws the receiving line table's cell cursor; the receiving screen sets it while
    // it is shown (empty: nothing to redraw).
    ui::Callback _recv_cur_place;

    // --- Column layout: shown columns and the column tracker (a wide resize grip at the
    // heading borders, headings dragged to reorder, the heading menu; widths and order
    // remembered in `layouts()`) ---
    // Shows the columns `show`, in the order the user dragged them.
    static void _col_set_display(ListTable& tree, const Texts& show);
    void _col_widths_track(ListTable& tree, const ColumnDefs& columns, double scale);
    // Whether x lies over the table's first defined column, wherever it is displayed now.
    static bool _is_first_col(const ListTable& tree, int x);

    // --- In-place cell editor ---
    using CellCommit = std::function<bool(const std::string& text)>;
    using CellMove = std::function<void(const std::string& iid, int step)>;
    using CellNav = std::function<void(const std::string& iid, int row_step, int col_step)>;
    // An entry laid over one cell with `initial` selected. Enter, keypad Enter, Tab and
    // Down commit and move on (+1), Up (-1); with `on_nav` the arrows move between cells
    // like a spreadsheet. Esc cancels, focus loss commits once whatever the answer. A
    // rejected value turns the ring red and rings the bell. On a table with a scan handler
    // a fast run of 5 or more characters ended by Enter goes to that handler instead.
    void _tree_edit_cell(ListTable& tree, const std::string& iid, const std::string& col,
                         const std::string& initial, CellCommit on_commit, CellMove on_move = {},
                         CellNav on_nav = {});

    // --- Row actions and the button bar ---
    struct RowAction {
        std::string title;
        std::function<void(const std::string& iid)> fn;
        std::function<bool(const std::string& iid)> condition;  // empty: always offered
    };
    struct RowButton {
        std::string text;
        std::function<void(const std::string& iid)> fn;
        std::string color;  // "": the main text colour
    };
    using RowDefault = std::function<ui::Flow(const std::string& iid)>;
    // Right click on a row: that row alone selected and focused, a menu of the actions
    // whose condition holds. With `default_`: a double click on a cell and Enter run it.
    void _tree_actions(ListTable& tree, const std::vector<RowAction>& actions,
                       RowDefault default_ = {});
    // Buttons at the right of `bar` in list order acting on the current row, the export
    // button left of them and, with `hint`, the usage hint at the left.
    void _tree_buttons(ui::Widget* bar, ListTable& tree, const std::vector<RowButton>& buttons,
                       bool hint = true);

    // --- Type-ahead and the table's search entry ---
    // A printable key without Control or Alt (X11 bits 4 and 8), other than the space
    // bar, goes into the table's search entry, or else jumps to the first row whose first
    // four values hold the word typed so far (1.2 s pauses start a new word).
    ui::Flow _tree_typeahead(ListTable& tree, const ui::Event& event);
    // The linked search entry while it lives, else the nearest shown, enabled themed entry
    // whose placeholder marks it as a search, up to six containers up (remembered).
    ui::Entry* _tree_find_search(ListTable& tree);

    // --- Export ---
    // The visible columns in their shown order and all rows to .xlsx or CSV, where the user
    // chooses; the outcome in "Excel" boxes over `parent` (the root widget when null).
    void _tree_excel(ListTable& tree, const std::string& name = "", ui::Widget* parent = nullptr);
    // .xlsx (any letter case) as a spreadsheet, anything else as CSV. Throws on failure.
    static void _save_rows(const std::string& path, const Texts& headers,
                           const std::vector<Cells>& rows);
    // A ready text (CR LF line ends, UTF-8 without mark) where the user chooses.
    void _save_text_file(const std::string& text, const std::string& default_name,
                         ui::Widget* parent);

  private:
    // The table at `path` while it lives (a bar or editor may outlive a rebuilt table).
    ListTable* table_at(const std::string& path) const;

    ui::Widget& root_;
    Look& look_;
    TableHost& host_;
    ColumnLayouts layouts_;
    std::unique_ptr<TableDialogs> dialogs_;
    std::map<std::string, std::string> deb_jobs_;  // key -> waiting timer id
};

}  // namespace varokan::app
