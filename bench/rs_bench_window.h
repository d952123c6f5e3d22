// What the restaurant back-office window benchmarks share: the real restaurant window on a
// temporary data folder (removed at the end) with the benchmark's own catalogue written
// straight into its store, an administrator signed in and the frame built on a view that
// shows a plain placeholder page; and the floor a list is measured against, a plain ttk tree
// view filled by plain SQL, row by row through the Tcl interpreter. Their main is the
// window benchmarks' `run_window_benchmarks` (bench_run.h).
//
// The window needs a display: the main starts a private virtual X server when DISPLAY is
// unset.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/screen.h"
#include "bench_restaurant_window.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/zidezizadev.h"
#include "store/database.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/widget.h"
#include "window_bench_run.h"

namespace varokan::bench {

// A view whose screen shows next to nothing here (these benchmarks write no supplier): they
// rest on it between two openings of a screen, so that leaving the screen costs little.
inline constexpr const char* RS_RESTING_VIEW = "suppliers";

struct RsBenchWindow {
    std::filesystem::path dir;
    std::unique_ptr<restaurant::ZidezizaDev> window;

    // `tag` names the data folder; `fill` writes the catalogue inside one transaction, and
    // the time it took is printed as "<what> written in <s>".
    RsBenchWindow(const std::string& tag, const std::function<void(Database&)>& fill,
                  const std::string& what) {
        BenchRestaurant opened = open_bench_restaurant(tag, "1366x768+0+0");
        dir = opened.dir;
        window = std::move(opened.window);
        const auto started = std::chrono::steady_clock::now();
        db().transaction([&] { fill(db()); });
        rs().reload_products();
        rs().rs_recalc_costs();
        std::printf(
            "%s written in %.1f s\n", what.c_str(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        window->set_signed_in_user(Record{{"username", "admin1"},
                                      {"role", "Admin"},
                                      {"role_name", "Admin"},
                                      {"full_name", "Aysel Quliyeva"}});
        window->_build_layout();
        rest();
    }
    // Tells on standard error how many callbacks failed during the run: a figure measured
    // over a failing screen is no figure.
    ~RsBenchWindow() {
        if (const int64_t errors = ui::Tk::get().errors_reported())
            std::fprintf(stderr, "%lld errors were reported by the window's callbacks\n",
                         static_cast<long long>(errors));
        window.reset();
        ui::Tk::shutdown();
        std::filesystem::remove_all(dir);
    }
    RsBenchWindow(const RsBenchWindow&) = delete;
    RsBenchWindow& operator=(const RsBenchWindow&) = delete;

    restaurant::RestoranStore& rs() {
        return dynamic_cast<restaurant::RestoranStore&>(*window->shop_store());
    }
    Database& db() { return rs().conn(); }

    // Opens `view` through the window's navigation, as a click in the menu does, and
    // handles every pending event (the page drawn); the screen shown then.
    app::Screen* show(const std::string& view) {
        window->_navigate(view);
        ui::Tk::get().update();
        return window->current_screen();
    }
    // Opens the resting view and waits until the page left is torn down (the window does
    // that a moment after the new page is built), so that the next opening is measured
    // without it.
    void rest() {
        show(RS_RESTING_VIEW);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (window->content->children().size() > 1 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ui::Tk::get().update();
        }
    }
};

// Recipe lines written as they are, each (owner, ingredient, gross, net, unit, order).
inline void write_recipe_lines(Database& db, const std::vector<Params>& lines) {
    db.run_many(
        "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, unit, sort) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        lines);
}

// `text` in place of what `entry` holds, as a user's typing leaves it.
inline void set_text(ui::Entry& entry, const std::string& text) {
    entry.erase("0", "end");
    entry.insert("0", text);
}

// The number of Tk widgets under `path`, itself left out: tells a page from a placeholder.
inline int widgets_under(const std::string& path) {
    int count = 0;
    for (const std::string& child : ui::split_list(ui::Tk::get().call({"winfo", "children", path})))
        count += 1 + widgets_under(child);
    return count;
}

// A plain ttk tree view of `cells` columns in a window of its own.
class PlainSqlTree {
  public:
    PlainSqlTree(ui::Widget& window, int cells)
        : top_(window.make<ui::TkWidget>("toplevel")), tree_(top_->path() + ".t"), cells_(cells) {
        Texts columns;
        for (int i = 0; i < cells; ++i) columns.push_back("c" + std::to_string(i));
        ui::Tk& tk = ui::Tk::get();
        tk.call({"ttk::treeview", tree_, "-columns", columns, "-show", "headings"});
        tk.call({"pack", tree_, "-fill", "both", "-expand", "1"});
        tk.update();
    }
    ~PlainSqlTree() { top_->destroy(); }
    PlainSqlTree(const PlainSqlTree&) = delete;
    PlainSqlTree& operator=(const PlainSqlTree&) = delete;

    const std::string& path() const { return tree_; }

    // Removes every row.
    void clear() const {
        ui::Tk& tk = ui::Tk::get();
        tk.call({tree_, "delete", tk.call({tree_, "children", ""})});
    }
    // Appends the rows of `sql`: its first column the row id, the next `cells` the cells as
    // texts; then lays the view out. The number of rows.
    size_t fill(Database& db, const std::string& sql, const Params& params = {}) const {
        ui::Tk& tk = ui::Tk::get();
        size_t rows = 0;
        db.each_row(sql, params, [&](sqlite3_stmt* st) {
            Texts cells;
            for (int i = 1; i <= cells_; ++i) cells.push_back(text_of(Database::value_at(st, i)));
            tk.call({tree_, "insert", "", "end", "-id", text_of(Database::value_at(st, 0)),
                     "-values", cells});
            ++rows;
        });
        tk.update_idletasks();
        return rows;
    }

  private:
    ui::Widget* top_;
    std::string tree_;
    int cells_;
};

// The floor of a refill: the rows of `sql` replace the rows of `sql` in a plain tree view of
// `cells` columns over `window`, once per iteration.
inline void plain_refills(benchmark::State& state, RsBenchWindow& window, int cells,
                          const std::string& sql, const Params& params) {
    const PlainSqlTree plain(*window.window, cells);
    size_t rows = 0;
    for (auto _ : state) {
        plain.clear();
        rows = plain.fill(window.db(), sql, params);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace varokan::bench
