/*
 * Rebuilds a table's Tk menu from the entry list and posts it; a click returns through one Tcl
 * procedure, which looks up the entry's index in the list as it stands then.
 */
#include "app/kits/row_menu.h"

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "ui/fonts.h"
#include "ui/window_exists.h"

namespace varokan::app {

void post_row_menu(ListTable& table, TableKit& tables, RowMenuState& state,
                   std::function<const RowMenuEntries&()> entries, int x_root, int y_root) {
    if (!state.menu || !ui::window_exists(state.menu->path())) {
        state.menu = table.make<ui::TkWidget>(
            "menu", ui::Words{"-tearoff", 0, "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 11, false}, 1.0)});
        // Forces a new procedure below, capturing this post's `entries`; while the menu exists,
        // later posts keep the procedure and the `entries` it already captured.
        state.command.clear();
    }
    state.menu->call("delete", {0, "end"});
    // Entry n runs entries()[n]; the labels reach Tk as words of their own.
    if (state.command.empty())
        state.command = table.table_proc([entries](const std::vector<std::string>& args) {
            if (args.empty()) return std::string();
            const size_t n = std::stoul(args[0]);
            const RowMenuEntries& now = entries();
            if (n < now.size() && now[n].second) {
                // Copied because the function may rebuild the list and so destroy the entry being
                // run.
                const auto fn = now[n].second;
                fn();
            }
            return std::string();
        });
    const RowMenuEntries& list = entries();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].first.empty()) {
            state.menu->call("add", {"separator"});
            continue;
        }
        // Separators use up an index too: for "A", "", "B" the commands get 0 and 2, matching
        // `now[n]`.
        state.menu->call("add", {"command", "-label", list[i].first, "-command",
                                 state.command + " " + std::to_string(i)});
    }
    tables.dialogs()._table_popup(state.menu, x_root, y_root);
}

}  // namespace varokan::app
