// What the line-table benchmarks share: a scanner's burst fired at a widget, and the floor
// they are measured against, a plain ttk treeview filled with a table's rows by one Tcl
// script, whose Tcl binding gathers a burst's keys and writes one row at each Enter.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "store/record.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

namespace varokan::bench {

// Fires `codes` at the widget `path` as a scanner types them: their characters and Enter each.
inline void fire_codes(const std::string& path, const std::vector<std::string>& codes) {
    ui::Tk& tk = ui::Tk::get();
    for (const std::string& code : codes) {
        tk.call({"focus", "-force", path});
        for (char c : code)
            tk.call({"event", "generate", path, "<KeyPress>", "-keysym", std::string(1, c)});
        tk.call({"event", "generate", path, "<KeyPress>", "-keysym", "Return"});
    }
    tk.update_idletasks();
}

// Times bursts of `codes` fired at the widget `path`.
inline void time_bursts(benchmark::State& state, const std::string& path,
                        const std::vector<std::string>& codes) {
    for (auto _ : state) fire_codes(path, codes);
}

// A plain treeview of `columns` placed in the window at `path`, and the script that fills
// it with the rows of `source` (as they are when it is made).
struct PlainTree {
    std::string path;
    std::string script;
    PlainTree(const std::string& path_, const Texts& columns, const app::ListTable& source)
        : path(path_) {
        ui::Tk& tk = ui::Tk::get();
        tk.call({"ttk::treeview", path, "-columns", columns, "-show", "headings"});
        tk.call({"place", path, "-x", 0, "-y", 0, "-width", 1000, "-height", 400});
        script = path + " delete [" + path + " children {}]\n";
        for (const std::string& iid : source.items())
            script += path + " insert {} end -id " + tk.call({"list", iid}) + " -values " +
                      tk.call({"list", source.values(iid)}) + "\n";
    }
    ~PlainTree() { ui::Tk::get().call({"destroy", path}); }
    PlainTree(const PlainTree&) = delete;
    PlainTree& operator=(const PlainTree&) = delete;

    // Filled, and bound to do the least a table can do with a code: gather its keys, then
    // write them into `column` of the first row.
    void bind_burst(const std::string& column) {
        ui::Tk& tk = ui::Tk::get();
        tk.eval_script(script);
        const std::string first = ui::split_list(tk.call({path, "children", ""})).front();
        tk.eval_script("set ::plain_buf {}\nbind " + path +
                       " <KeyPress> {append ::plain_buf %A; break}\nbind " + path + " <Return> {" +
                       path + " set " + first + " " + column +
                       " $::plain_buf; set ::plain_buf {}; break}");
    }
};

}  // namespace varokan::bench
