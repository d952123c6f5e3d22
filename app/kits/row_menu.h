// The right-click menu of a table's rows: a Tk menu of labelled entries and separators,
// posted at a screen point, each entry running its function. The menu is made once per
// table and emptied for every post; the entries are read when one is clicked, so a screen
// may build them anew before each post.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class ListTable;
class TableKit;

// An entry's label and what it runs; a "" label is a separator.
using RowMenuEntries = std::vector<std::pair<std::string, std::function<void()>>>;

// What a screen keeps of its row menu between posts.
struct RowMenuState {
    ui::Widget* menu = nullptr;  // the Tk menu, null until the first post
    std::string command;         // the Tcl command that runs an entry by its number
};

// Posts the entries `entries()` gives, owned by `table`, at (x_root, y_root).
void post_row_menu(ListTable& table, TableKit& tables, RowMenuState& state,
                   std::function<const RowMenuEntries&()> entries, int x_root, int y_root);

}  // namespace varokan::app
