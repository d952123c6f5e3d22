// The costing screen, the view "recipes" ("Kalkulyasiya") of the restaurant window: the
// dishes and semi-finished products with their cost and food cost on the left, and on the
// right either a placeholder or the recipe editor of one of them: header with the yield,
// the add bar, the ingredient table with its hint line, the cost summary and the bottom
// buttons. Nothing reaches the store before "Yadda saxla".
//
// The work is split by subject, one source file each:
//   rs_costing_screen.cpp   the page, the list, its filter and search, the placeholder
//   rc_dish_rows.*          the list's rules that need no window: filter, order, rows
//   rc_editor_panel.cpp     opening a recipe into the panel, the unsaved mark, dish → goods
//   rc_ingredient_table.cpp the ingredient rows, clicks, keys and in-place editing
//   rc_line_units.cpp       line units and their toggle, the yield, wrong-unit doubts
//   rc_summary.cpp          the cost summary strip and the hint line
//   rc_add_ingredient.cpp   adding ingredients by name, a new raw material
//   rc_ingredient_picker.*  the picker window of several ingredients
//   rc_save.cpp             saving and clearing the recipe
//   rc_print.cpp            the A4 technological card
//
// Each opening builds the page anew; the filter and the last line units live in the
// window's memory (rs_costing_memory.h). Code that may run after the panel was rebuilt or
// the screen left (timers, the picker) checks its widget still lives, through `live`.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screen.h"
#include "restaurant/screens/costing/rc_line.h"
#include "restaurant/screens/costing/rs_costing_memory.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::app {
class ListTable;
}
namespace varokan::ui {
class Entry;
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RestoranInterface;
class ZidezizaDev;

class RsCostingScreen : public app::Screen {
  public:
    static constexpr int ADD_FOCUS_MS = 80;

    RsCostingScreen(app::AppContext& ctx, ZidezizaDev& window);
    ~RsCostingScreen() override;
    // The costing screen shown now on `ctx`'s window; null when none stands.
    static RsCostingScreen* live(const app::AppContext& ctx);

    void build(ui::Widget* parent) override;
    void refresh() override { _rc_fill(); }

    // ----- The screen (rs_costing_screen.cpp) -----
    // Recomputes the stored costs, builds the page, fills the list, shows the placeholder.
    void show_recipes();
    // Refills the list under the filter and the search, selects the open product's row
    // again and rewrites the count line; nothing once the list is gone.
    void _rc_fill();
    // The list's selection changed: asks about unsaved changes, then opens the recipe.
    void _rc_on_select();
    // The panel's placeholder.
    void _rc_empty();
    // The page's pieces: the filter and the search field in the title row; the list's
    // card with its count line and the panel beside it.
    void tools(ui::Widget* actions);
    void body(ui::Widget* page);
    // The search field's text trimmed and in lower case; "" once it is gone.
    std::string search_text() const;
    // Selects the open product's row and gives it the table's focus row, when listed.
    void reselect_open();

    // ----- The editor panel (rc_editor_panel.cpp) -----
    // Opens the recipe of `pid` into the panel; nothing when it is not in the product list.
    void _rc_open(const std::string& pid);
    // Notes an unsaved change: the flag, and the header's marker while it lives.
    void _rc_mark_dirty();
    // "Resept lazım deyil → Hazır mal": the open dish made ready goods after asking.
    void to_goods();
    // Whether a window other than `path`'s own holds the grab or the keyboard.
    static bool another_window_has_keyboard(const std::string& path);
    static bool keyboard_within(const std::string& path);
    // The panel's rows as _rc_open builds them: the header with the yield box, the add
    // bar, the ingredient table with its hint line, and the bottom bar with the one
    // optional button its state at build chooses.
    void panel_header(const Record& prod);
    void panel_add_bar();
    void panel_table();
    void panel_bottom_bar(const std::string& pid, const std::string& kind, bool has_lines);

    // ----- The ingredient table (rc_ingredient_table.cpp) -----
    RcLine* _rc_line(const std::string& iid);
    // The seven cell texts of `ln` and its warning tags (none, "red" or "amber").
    std::pair<Record, Texts> _rc_row(const RcLine& ln);
    // Refills the whole table, then the summary.
    void _rc_redraw();
    // Refreshes the row of `ln` in place, then the summary.
    void _rc_update_row(const RcLine& ln);
    void _rc_click(const ui::Event& e);
    ui::Flow _rc_dclick(const ui::Event& e);
    ui::Flow _rc_key(const ui::Event& e);
    // The in-place editor on the gross ("g") or net ("n") cell of row `iid`.
    void _rc_edit(const std::string& iid, const std::string& col);
    void _rc_remove_selected();

    // ----- Line units, yield, doubts (rc_line_units.cpp) -----
    // The line unit to use: `unit` when allowed for `ing_unit`, else the first allowed one.
    static std::string _rc_valid_unit(const Record& ing_unit, const Record& unit);
    void _rc_toggle_unit(const std::string& iid);
    // The yield typed in the entry; an empty entry counts as 1; none for a bad value.
    std::optional<double> _rc_yield_value();
    // The warning a line's amounts raise, or "".
    std::string _rc_suspicious(const RcLine& ln);

    // ----- The cost summary (rc_summary.cpp) -----
    void _rc_summary();
    // The shop's target food cost in percent, asked of the store once for each opened
    // panel rather than on every key typed in it (on a terminal each ask is a request).
    double rc_target();
    std::string rc_target_for_;  // the strip the target was read for
    double rc_target_ = 30;

    // ----- Adding ingredients (rc_add_ingredient.cpp, rc_ingredient_picker.cpp) -----
    // At most 12 suggestion items for the typed text (trimmed, lower case), best first.
    std::vector<Record> _rc_suggest(const std::string& q);
    // Appends `p` as a new line; false when the recipe already has it. With `edit` the new
    // row is selected and its gross cell opens.
    bool _rc_add_line(const Record& p, bool edit = true);
    // The product dialog for a new raw material, which then joins the open recipe.
    void _rc_new_raw();
    // The picker window of several ingredients; nothing while no recipe is open.
    void _rc_pick();

    // ----- Saving, clearing, printing (rc_save.cpp, rc_print.cpp) -----
    void _rc_save();
    void _rc_clear();
    void _rc_print();
    // How long the saved message stays.
    static constexpr int SAVED_MS = 2400;
    // Checks the yield and `lines`, stores them as the open product's recipe, then refills
    // the list and reopens the editor with the message; false, with the refusal shown and
    // nothing changed, when a check or the store refuses.
    bool rc_store(const RcLines& lines);
    // Writes `text` in `color` on the editor's message label while it lives.
    void rc_message(const std::string& text, const std::string& color);

    RestoranInterface& rs();
    ZidezizaDev& window() { return window_; }
    app::AppContext& ctx() { return ctx_; }
    RsCostingMemory& memory() { return memory_; }
    // Whether `w` (kept with its Tk path) is still shown.
    static bool alive(const ui::Widget* w, const std::string& path);
    // Destroys every child of `w`.
    static void destroy_children(ui::Widget* w);

    // ----- The screen's state -----
    std::optional<std::string> _rc_sel;  // the product whose recipe is open
    bool _rc_dirty = false;              // the open recipe has unsaved changes
    bool _rs_tree_keep = false;          // set while code changes a list's rows or selection
    app::ListTable* _rc_tree = nullptr;  // the dish list
    ui::Entry* _rc_q = nullptr;          // the search field
    ui::Label* _rc_info = nullptr;       // the count line
    ui::Widget* _rc_panel = nullptr;     // the right-hand panel
    std::string tree_path_, panel_path_, q_path_;

    // ----- The editor's state (rebuilt with the panel) -----
    Record _rc_prod = nullptr;  // the open product's record
    RcLines _rc_lines;          // its lines, in table order
    ui::Label* _rc_dirty_lbl = nullptr;
    ui::Entry* _rc_yield = nullptr;
    ui::Entry* _rc_add = nullptr;
    app::ListTable* _rc_lt = nullptr;  // the ingredient table; row id = ingredient_id
    ui::Label* _rc_hint = nullptr;
    ui::Widget* _rc_sum = nullptr;
    ui::Label* _rc_msg = nullptr;
    std::string dirty_path_, yield_path_, add_path_, lt_path_, hint_path_, sum_path_, msg_path_;

  private:
    ZidezizaDev& window_;
    RsCostingMemory& memory_;
};

// The screen table's factory of the restaurant's "recipes" view.
app::ScreenFactory rs_costing_factory();

}  // namespace varokan::restaurant
