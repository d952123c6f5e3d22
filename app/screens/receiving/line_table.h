// The receipt's line table on the "Yeni qəbul" form, worked cell by cell: its columns and
// row values, refilling it and refreshing one row, the totals under it, the cell cursor
// with its marker, the in-place editor and what a typed value does, typing and scanning
// on the table, clicks, blank rows, and moving, deleting and clearing lines.
//
// The lines, the cursor and the blank rows live in the receiving state (they outlive the
// form); the table widget and the marker are those of the build shown now. A timer or an
// idle call that runs after the screen has gone does nothing.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/list_tables/table_kit.h"
#include "app/screens/receiving/line_table_state.h"
#include "app/screens/receiving/receiving_lines.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
class ListTable;
class ReceivingScreen;

class LineTable {
  public:
    LineTable(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // The ten columns: n, name, bc, st, q, c, m, p, t, g; a fresh list each time.
    static ColumnDefs line_columns();
    // Prepares a freshly built table (`frame` holds it and its scroll bar): its keys and
    // clicks, the cell mode's colours, the marker kept over its cell while the table is
    // resized or scrolled, and the percent column's heading (hidden with no percent on).
    void bind_table(ui::Widget* frame, ListTable* tree);

    // What others of the screen put in place; empty: nothing happens there.
    std::function<void(const std::string& text)> find_open;  // the find bar with a text
    std::function<void(const ui::Event& e)> row_menu;        // the row menu at (e.x, e.y)
    std::function<void()> saved_drop;                        // this user's saved draft dropped
    std::function<void()> autosave;                          // the draft save scheduled

    // ----- Rows and totals -----
    // The row values of `ln` as row `n`: the edition's own when it set them, else the shared.
    RowValues _recv_vals(std::size_t n, ReceivingLine& ln);
    TableRow row_of(ReceivingLine& ln, std::size_t n);
    // Every row again from the lines and blank rows (a waiting blank row takes the lines
    // that came since), `focus_pid` selected and given the cursor when it is a row; then
    // the totals. Nothing without a table.
    void _recv_redraw(const std::string& focus_pid = "");
    // One line's row again in place (the whole table when its row is missing); with
    // `focus` it is selected and takes the cursor. Then the totals.
    void _recv_update_row(const ReceivingLine& ln, bool focus = false);
    // The two lines under the table; the purchase total, none while a line is wrong.
    std::optional<double> _recv_recalc();

    // ----- The cell cursor -----
    const CellCursor& cursor() const;
    // Marks cell (`key`, `col`) and selects its row alone; a column that is neither an
    // editable one nor "name" becomes "q". Nothing for an empty key or one without a row.
    void _recv_cur_set(const std::string& key, const std::string& col, bool focus = true);
    // The marker over the marked cell, or hidden while that cell is not visible.
    void _recv_cur_place();
    ui::Widget* marker() const;
    ui::Flow _recv_cur_dbl();
    // The arrow keys on the table, and the editor's step to a neighbouring cell.
    ui::Flow _recv_tree_arrow(int drow, int dcol);
    void _recv_nav(const std::string& iid, int drow, int dcol, const std::string& col = "");

    // ----- Editing -----
    // The editor over cell (`pid`, `col`); nothing for a column that is not editable or a
    // key without a line.
    void _recv_edit(const std::string& pid, const std::string& col);
    ui::Flow _recv_enter_key();
    ui::Flow _recv_tree_enter();
    ui::Flow _recv_tree_dbl(const ui::Event& e);

    // ----- Typing and scanning -----
    ui::Flow _recv_tree_key(const ui::Event& e);
    void _recv_kbuf_flush();
    void _recv_kbuf_start(const std::string& text);
    ui::Flow _recv_tree_key_now(const std::string& ch, int state);
    // A scanned code goes into the search box, which adds its product.
    void _recv_scan(const std::string& code);

    ui::Flow _recv_tree_click(const ui::Event& e);
    // The own code of the column at `x` (wherever the user moved it); "" none.
    static std::string column_at(const ListTable& tree, int x);

    // ----- Blank rows -----
    ui::Flow _recv_blank_add();
    void _recv_blank_open(const std::string& iid);
    std::optional<std::string> _recv_blank_place();

    // ----- Moving, deleting, clearing -----
    ui::Flow _recv_move(int delta);
    void _recv_remove_selected();
    void _recv_clear();
    void _recv_remove(const std::string& pid);

  private:
    // A key burst on the table: its characters, the time of its last key, its end timer,
    // and the time of its first key.
    struct KeyBurst {
        std::string s;
        double t = 0;
        std::string job;
        double first = 0;
        // Whether the keys and the Enter at `now` came at a person's pace: on average at
        // least a scanner's longest pause apart.
        bool typed_by_hand(double now) const;
    };

    // A burst this long or longer, typed at a scanner's pace and ended by Enter, is a
    // scanned code.
    static constexpr std::size_t SHORTEST_CODE = 4;
    ListTable* tree() const;  // the table of the build shown now while it lives
    LineTableState& st() const;
    ReceivingLines& lines() const;
    std::function<void()> while_alive(std::function<void()> fn) const;
    // An event handler of a widget of this table that does nothing once the screen is gone.
    ui::EventCallback alive_event(ui::EventCallback fn) const;
    void flash(const std::string& text, const std::string& color);
    // The cursor's column, "q" when it has none.
    std::string cur_col() const;
    // The table's line rows in display order (blank rows left out).
    Texts line_rows() const;
    void cell_setup(ui::Widget* frame, ListTable& tree);
    void bind_keys(ListTable& tree);
    void bind_mouse(ListTable& tree);
    void percent_heading(ListTable& tree);
    void make_marker(ListTable& tree);
    void focus_row(ListTable& tree, const std::string& key);
    void after_commit(const std::string& iid, const std::string& col, int step);
    bool commit(const std::string& key, const std::string& col, const std::string& text);
    std::vector<TableRow> build_rows();
    void end_burst();

    AppContext& ctx_;
    ReceivingScreen& screen_;
    std::optional<KeyBurst> _recv_kbuf;
    ui::Widget* marker_ = nullptr;  // a child of the table while it lives
    std::string marker_path_;
};

}  // namespace varokan::app
