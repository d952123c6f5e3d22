// The find bar of the receipt table: a small bar floating over the table's top edge that
// finds lines by product name, barcode or series. Every matching line is highlighted, the
// best match gets the cursor, Enter and Down go to the next match, Up to the one before,
// a counter shows "2 / 5". "yalnız tapılanlar" hides the other lines while it is ticked.
// Esc or "✕" closes the bar, takes the highlighting away and gives the keyboard back to
// the table. Ctrl+F, the toolbar's "🔎  Axtar (Ctrl+F)" and typing a name on the table
// open it; while it is open, further openings add their text to its entry.
//
// Window thread only.
#pragma once

#include <set>
#include <string>

#include "store/record.h"
#include "ui/widget.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Entry;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;
class ReceivingScreen;

// What one bar keeps: the highlighted line rows and whether only they are shown.
struct FindBarState {
    std::set<std::string> hits;
    bool only = false;
};

class FindBar {
  public:
    FindBar(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // Opens the bar over the table with `text` in its entry, or adds `text` to the open
    // bar's entry; the entry takes the keyboard and the best match the cursor. Nothing
    // without a table; a failure is shown in an error box and touches no line.
    void open(const std::string& text = "");
    // The search step: 0 the best match, 1 the next, -1 the one before (wrapping round).
    void go(int step);
    // Closes the bar: no highlighting, every line back in its place, the keyboard to the
    // table. Each step runs even when one before it failed.
    ui::Flow close();
    // The box "yalnız tapılanlar" was ticked or cleared.
    void only_toggle();
    // Highlights exactly the rows `keys` (in match order); with the filter on, shows only
    // them (all lines when `keys` is empty).
    void mark(const Texts& keys);
    // Puts the rows the filter hides back into the table before the table is refilled, so
    // that the refill finds every row it replaces; the next search step hides them again.
    void before_refill();

    // The open bar's parts; null while it is closed.
    bool is_open() const;
    ui::Frame* bar() const { return is_open() ? bar_ : nullptr; }
    ui::Entry* entry() const { return is_open() ? entry_ : nullptr; }
    ui::Label* counter() const { return is_open() ? counter_ : nullptr; }
    ui::CheckBox* only_box() const { return is_open() ? only_box_ : nullptr; }
    ui::Button* up() const { return is_open() ? up_ : nullptr; }
    ui::Button* down() const { return is_open() ? down_ : nullptr; }
    ui::Button* close_button() const { return is_open() ? close_ : nullptr; }
    const FindBarState& state() const { return state_; }

  private:
    void build(ListTable& tree, const std::string& text);
    void build_buttons(ui::Widget* bar);
    void bind_entry();
    // The matching line rows, best rank first, receipt order within a rank.
    Texts matches(const std::string& text) const;
    // The row the cursor stands on: the table's focus row, else the row marked last.
    std::string current_row() const;
    // The cell cursor on row `key`, in its column.
    void move_cursor(const std::string& key);
    void show_count(const std::string& text, const std::string& color);
    // The line rows in receipt order that exist in the table (hidden ones too).
    Texts line_rows() const;
    void set_hit(const std::string& iid, bool on);
    // The table the bar was built on while the form shows it still; null once the form
    // was built anew (its widgets are gone with it).
    ListTable* table() const;

    AppContext& ctx_;
    ReceivingScreen& screen_;
    ListTable* tree_ = nullptr;  // the table the bar belongs to: reached through table()
    std::string tree_path_;
    ui::Frame* bar_ = nullptr;
    std::string bar_path_;
    ui::Entry* entry_ = nullptr;
    ui::Label* counter_ = nullptr;
    ui::CheckBox* only_box_ = nullptr;
    ui::Button* up_ = nullptr;
    ui::Button* down_ = nullptr;
    ui::Button* close_ = nullptr;
    FindBarState state_;
    std::set<std::string> hidden_;  // the line rows the filter has taken out of the table
};

}  // namespace varokan::app
