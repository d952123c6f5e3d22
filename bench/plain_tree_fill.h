// The floor of the list screens' benchmarks: rows made beforehand put into a plain tree view
// of the same columns, in a window of its own, by the table kit's `_tree_fill`, once per
// iteration.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace varokan::bench
