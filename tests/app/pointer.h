// The pointer as the window tests drive it: a left click over a themed widget, and a double
// click on a row of a list table, as Tk sees them from the X server.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/list_tables/table_tree.h"
#include "tests/app/event_loop.h"
#include "ui/option_records.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app::loop {

// The pointer entering `w`, then a left press and release 5 px into it.
inline void click_widget(ui::Widget* w) {
    ASSERT_NE(w, nullptr);
    const std::string path = w->path();
    ui::Tk& tk = ui::Tk::get();
    tk.call({"event", "generate", path, "<Enter>", "-x", 5, "-y", 5});
    tk.call({"event", "generate", path, "<ButtonPress-1>", "-x", 5, "-y", 5, "-button", 1});
    tk.call({"event", "generate", path, "<ButtonRelease-1>", "-x", 5, "-y", 5, "-button", 1});
    settle();
}

// Two quick presses in the middle of the first cell of row `iid`.
inline void double_click_row(ListTable& tree, const std::string& iid) {
    const Texts box = ui::split_list(tree.call("bbox", {iid, "#1"}));
    ASSERT_EQ(box.size(), 4u) << iid;
    const int x = std::stoi(box[0]) + std::stoi(box[2]) / 2,
              y = std::stoi(box[1]) + std::stoi(box[3]) / 2;
    for (int i = 0; i < 2; ++i)
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call({"event", "generate", tree.path(), ev, "-x", x, "-y", y, "-button", 1});
    settle();
}

}  // namespace varokan::app::loop
