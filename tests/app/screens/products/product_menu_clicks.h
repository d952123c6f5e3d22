// A table's row menu driven as a user does: a right click on a row through Tk, and
// choosing one of its entries (the product table's and any other screen's).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/products/products_screen.h"
#include "tests/app/event_loop.h"
#include "ui/tcl.h"

namespace varokan::testing {

// The right click on row `iid` of `tree` through Tk; the labels of the menu `entries`
// that the click built.
inline Texts right_click(app::ListTable& tree, const app::RowMenuEntries& entries, const std::string& iid) {
    tree.call("see", {iid});
    app::loop::settle();
    const Texts box = ui::split_list(tree.call("bbox", {iid}));
    const int y = std::stoi(box.at(1)) + std::stoi(box.at(3)) / 2;
    ui::Tk::get().call({"event", "generate", tree.path(), "<Button-3>", "-x", 40, "-y", y, "-rootx", 300,
                        "-rooty", 300});
    app::loop::settle();
    Texts labels;
    for (const auto& [label, fn] : entries) labels.push_back(label);
    return labels;
}

// Runs the menu entry `label` of `entries` as the menu does, on a copy: an entry that
// rebuilds the screen ends the entry itself.
inline void choose(const app::RowMenuEntries& entries, const std::string& label) {
    for (const auto& [l, entry] : entries)
        if (l == label && entry) {
            const auto fn = entry;
            fn();
            app::loop::settle();
            return;
        }
    ADD_FAILURE() << "no menu entry " << label;
}

inline Texts right_click(app::ProductsScreen& s, const std::string& iid) {
    return right_click(*s.pr_tree, s.menu_entries, iid);
}
inline void choose(app::ProductsScreen& s, const std::string& label) { choose(s.menu_entries, label); }

}  // namespace varokan::testing
