// The floors of the list screens' benchmarks: rows made beforehand put into a plain tree view
// of the same columns, in a window of its own, by the table kit's `_tree_fill`, once per
// iteration; and a plain Tk window of a list with its figures, filled by the benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "ui/tcl.h"

namespace varokan::bench {

inline void fill_plain_tree(benchmark::State& state, ui::Widget& owner, const app::ColumnDefs& columns,
                            const std::vector<app::TableRow>& rows) {
    auto* top = owner.make<ui::TkWidget>("toplevel");
    auto* tree = top->make<app::ListTable>(columns, "extended");
    ui::Tk::get().call({"pack", tree->path(), "-fill", "both", "-expand", "1"});
    for (auto _ : state) {
        app::TableKit::_tree_fill(*tree, rows);
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    top->destroy();
}

// A plain toplevel over `owner` with a plain ttk tree view of `columns` (their names in one
// text) and `figures` plain labels; destroyed with the object.
struct PlainListWindow {
    ui::Widget* top;
    std::string tree;
    std::vector<std::string> labels;

    PlainListWindow(ui::Widget& owner, const std::string& columns, int figures)
        : top(owner.make<ui::TkWidget>("toplevel")), tree(top->path() + ".t") {
        ui::Tk& tk = ui::Tk::get();
        tk.call({"ttk::treeview", tree, "-columns", columns, "-show", "headings"});
        tk.call({"pack", tree, "-fill", "both", "-expand", "1"});
        for (int i = 0; i < figures; ++i) {
            labels.push_back(top->path() + ".l" + std::to_string(i));
            tk.call({"label", labels.back()});
            tk.call({"pack", labels.back()});
        }
    }
    ~PlainListWindow() { top->destroy(); }
    PlainListWindow(const PlainListWindow&) = delete;
    PlainListWindow& operator=(const PlainListWindow&) = delete;

    // Takes every row out of the tree view in one call.
    void clear() const {
        ui::Tk& tk = ui::Tk::get();
        tk.call({tree, "delete", tk.call({tree, "children", ""})});
    }
};

}  // namespace varokan::bench
