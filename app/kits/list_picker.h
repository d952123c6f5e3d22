// The list picker: a modal search window over a table from which the user picks one or
// several records for a caller. The caller gives the columns, a row source that answers a
// search text with rows and a pick callback; options add picking several rows, category
// folders with a category filter, a right-click menu on rows, one extra button, a window
// that stays open for several picks in a row and a window without a pick button.
//
// The window follows the search 200 ms after the last key release. In folder mode, while
// the search is empty and no category is chosen, every category is one folder row
// (folder_rows.h) with its rows under it while it is open; otherwise the list is flat and
// shows at most FLAT_LIMIT rows. Enter in the search or the table, a double click or the
// pick button hand the chosen rows' payloads to `on_pick`: the window closes first unless
// it is to stay open. Escape and "Bağla" close it without a pick.
//
// Errors of the row source and of the callbacks reach the window's error handling
// uncaught. Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
class Look;
class SearchMenu;
class TableKit;

// One row the row source gives: its id (unique within one answer; ids beginning with the
// folder prefix are reserved), its cells in column order, its tags and the caller's record.
struct PickerRow {
    std::string iid;
    Record values = Record::array();
    Texts tags;
    Record payload;
};
using PickerRows = std::vector<PickerRow>;

// One entry of a row's right-click menu. The action gets `done`, which refills the picker
// and gives it back the input grab while it is open, and does nothing once it has closed.
struct PickerMenuEntry {
    std::string label;
    std::function<void(std::function<void()> done)> action;
};

struct ListPickerOptions {
    bool multi = false;          // several rows with Ctrl and Shift; on_pick gets an array
    std::string ok_text = "Seç";  // the pick button reads "✓  " + ok_text
    int width = 760;             // the height is always 600; both fit the screen
    // The folder (category) name of a payload ("" counts as "Digər"); with it the window
    // has the category filter and starts in folder mode.
    std::function<std::string(const Record& payload)> group_fn;
    bool keep_open = false;  // the window stays open after a pick
    // With group_fn: the column whose heading click switches folders and flat list, and
    // the folders button is shown.
    std::string group_col;
    std::function<std::vector<PickerMenuEntry>(const Record& payload)> menu_fn;
    // One more button in the bottom bar: its text and what a click does with the window.
    std::optional<std::pair<std::string, std::function<void(ui::Toplevel* win)>>> extra_btn;
    bool groups_open = false;  // with group_fn: every folder starts open
    bool no_ok = false;        // no pick button; "Bağla" at the right end
};

class ListPicker : public std::enable_shared_from_this<ListPicker> {
  public:
    using RowsFn = std::function<PickerRows(const std::string& q)>;
    // One payload, or with `multi` an array of the picked payloads.
    using OnPick = std::function<void(const Record& picked)>;

    static constexpr int FLAT_LIMIT = 1500;
    static constexpr int TYPING_MS = 200;
    static constexpr int GRAB_MS = 120;
    static constexpr int REFOCUS_MS = 10;
    static constexpr int HEIGHT = 600;
    static constexpr const char* ALL_CATEGORIES = "Bütün kateqoriyalar";
    static constexpr const char* NO_CATEGORY = "Digər";

    // Opens the picker over the window of `tables` and returns at once; the picker keeps
    // itself while its window is open. The returned handle is for tests and callers that
    // want to look at it; dropping it closes nothing.
    static std::shared_ptr<ListPicker> _list_picker(TableKit& tables, Look& look,
                                                    const std::string& title,
                                                    const ColumnDefs& columns, RowsFn rows_fn,
                                                    OnPick on_pick,
                                                    ListPickerOptions options = {});

    // Refills the table from the search text, the category and the mode.
    void fill();
    // The folder-mode part of fill: `rows` folded into folder rows.
    void fill_groups(const PickerRows& rows);
    // Picks the selected rows, or opens or closes a selected folder row. Always Break.
    ui::Flow pick();
    // The refill 200 ms after the last key.
    void typed();
    // Opens or closes the folder of the folder row `iid`, which stays selected.
    void toggle(const std::string& iid);
    // Switches between folder mode and flat list; every folder is closed afterwards.
    void toggle_mode();
    // The right-click menu of the item row under the pointer.
    void ctx(const ui::Event& event);
    // Closes the window without a pick.
    void close();
    bool alive() const;

    // The folder name of a row's payload.
    std::string folder_of(const Record& payload) const;

    // The picker's state; the widgets are null while the window is closed.
    ui::Toplevel* win = nullptr;
    ui::Entry* q = nullptr;
    std::string cat_var;  // the Tcl variable holding the chosen category
    SearchMenu* cat_menu = nullptr;
    ListTable* tree = nullptr;
    ui::Label* info = nullptr;
    ui::Widget* menu = nullptr;  // the right-click menu, with menu_fn
    ui::Button* close_btn = nullptr;
    ui::Button* folders_btn = nullptr;
    ui::Button* extra = nullptr;
    ui::Button* ok_btn = nullptr;
    std::map<std::string, Record> payloads;  // item rows now in the table, by iid
    std::optional<std::string> job_id;       // the pending delayed refill
    std::set<std::string> opened;            // names of the open folders
    bool group = false;                      // folder mode

  private:
    ListPicker(TableKit& tables, Look& look, ColumnDefs columns, RowsFn rows_fn, OnPick on_pick,
               ListPickerOptions options);
    void build(const std::string& title);
    void build_top(ui::Widget* card);
    void build_table(ui::Widget* card);
    void build_bar(ui::Widget* card);
    void bind_keys();
    // The distinct folder names of all rows, in lower-cased character order.
    Texts all_folders();
    std::string query() const;
    void say(const std::string& text, const std::string& color);
    std::string flat_status(size_t count) const;
    std::string folder_status(size_t folders, size_t rows) const;
    void picked_status(const Record& picked, size_t count);

    TableKit& tables_;
    Look& look_;
    ColumnDefs columns_;
    RowsFn rows_fn_;
    OnPick on_pick_;
    ListPickerOptions opt_;
    std::string path_;
    std::vector<std::function<void()>> menu_entries_;
    std::shared_ptr<ListPicker> self_;  // held while the window is open
};

}  // namespace varokan::app
