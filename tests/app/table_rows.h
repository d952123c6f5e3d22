// The rows of a list table as a window test reads them: each row's cells, in display order;
// and the row menu a right click on a row opens.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_table_dialogs.h"
#include "ui/tcl.h"

namespace varokan::testing {

// None for no table.
inline std::vector<std::vector<std::string>> table_cells(app::ListTable* t) {
    std::vector<std::vector<std::string>> out;
    if (!t) return out;
    for (const std::string& iid : t->items()) out.push_back(t->values(iid));
    return out;
}

// The labels of the row menu a right click on row `iid` of `t` opens, the click made where
// the row stands; empty when no menu pops up (`popups` records the menus that do).
inline std::vector<std::string> row_menu_labels(app::ListTable& t, const FakeTableDialogs& popups,
                                                const std::string& iid) {
    ui::Tk& tk = ui::Tk::get();
    t.call("see", {iid});
    app::loop::settle();
    const std::string bbox = t.call("bbox", {iid});
    int x = 0, y = 0, w = 0, h = 0;
    std::sscanf(bbox.c_str(), "%d %d %d %d", &x, &y, &w, &h);
    const size_t before = popups.popups.size();
    tk.call({"event", "generate", t.path(), "<Button-3>", "-x", x + 40, "-y", y + h / 2});
    app::loop::settle();
    std::vector<std::string> labels;
    if (popups.popups.size() == before) return labels;
    ui::Widget& menu = *t.row_menu;
    const std::string last = menu.call("index", {"end"});
    for (int i = 0; last != "none" && i <= std::stoi(last); ++i)
        labels.push_back(menu.call("entrycget", {i, "-label"}));
    return labels;
}

}  // namespace varokan::testing
