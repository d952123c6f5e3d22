// The category move dialog with 300 categories over 50,000 products in the real window:
// opening it (the category list, the counts over the product list, 300 themed buttons in a
// scrolling grid, sized and placed) and one filtering key release, each beside its floor:
// 300 plain Tk buttons gridded in three columns in a plain toplevel, and the same 300
// plain buttons taken off and put back on the grid.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/screens/product_groups/category_move_dialog.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int CATEGORIES = 300;

struct Shop : RetailBenchWindow {
    Records sel;
    Shop() : RetailBenchWindow("category_move_bench", fill) {
        const ProductList list = window->shop_store()->products();
        for (size_t i = 0; i < 20; ++i) sel.push_back((*list)[i]);
    }

  private:
    static void fill(DataStore& store) {
        fill_bench_goods(store, PRODUCTS, 10);
        store.conn().run("UPDATE products SET category = 'Bölmə ' || (rowid % ?)", {CATEGORIES});
        store.reload_products();
    }
};

Shop* g_shop = nullptr;

std::shared_ptr<app::CategoryMoveDialog> open_dialog() {
    auto d = app::CategoryMoveDialog::_cat_move_dialog(*g_shop->window, g_shop->sel, {});
    ui::Tk::get().update_idletasks();
    return d;
}

void BM_DialogOpen(benchmark::State& state) {
    std::shared_ptr<app::CategoryMoveDialog> d;
    size_t buttons = 0;
    time_openings(
        state,
        [&] {
            d = open_dialog();
            buttons = d->view.buttons.size();
        },
        [&] { d->view.close(); });
    state.counters["buttons"] = static_cast<double>(buttons);
}

const char* const PLAIN = ".plain_moves";

void plain_open() {
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", PLAIN});
    for (int c = 0; c < 3; ++c) tk.call({"grid", "columnconfigure", PLAIN, c, "-weight", 1, "-uniform", "p"});
    for (int i = 0; i < CATEGORIES; ++i) {
        const std::string b = std::string(PLAIN) + ".b" + std::to_string(i);
        tk.call({"button", b, "-text", "Bölmə " + std::to_string(i) + "  ·  167", "-anchor", "w"});
        tk.call({"grid", b, "-row", i / 3, "-column", i % 3, "-sticky", "ew", "-padx", 4, "-pady", 4});
    }
    tk.update_idletasks();
}

void BM_PlainOpen(benchmark::State& state) {
    time_openings(state, plain_open, [] { ui::Tk::get().call({"destroy", PLAIN}); });
}

// One key release that keeps the buttons holding "1" and then all of them again.
void BM_DialogFilter(benchmark::State& state) {
    auto d = open_dialog();
    settle();
    for (auto _ : state) {
        d->view.entry->insert("0", "1");
        d->view.filt();
        ui::Tk::get().update_idletasks();
        d->view.entry->erase("0");
        d->view.filt();
        ui::Tk::get().update_idletasks();
    }
    d->view.close();
    settle();
}

void BM_PlainFilter(benchmark::State& state) {
    plain_open();
    settle();
    ui::Tk& tk = ui::Tk::get();
    for (auto _ : state) {
        for (int i = 0; i < CATEGORIES; ++i) {
            const std::string b = std::string(PLAIN) + ".b" + std::to_string(i);
            if (std::to_string(i).find('1') == std::string::npos) tk.call({"grid", "remove", b});
        }
        tk.update_idletasks();
        for (int i = 0; i < CATEGORIES; ++i) {
            const std::string b = std::string(PLAIN) + ".b" + std::to_string(i);
            tk.call({"grid", b, "-row", i / 3, "-column", i % 3, "-sticky", "ew", "-padx", 4, "-pady", 4});
        }
        tk.update_idletasks();
    }
    tk.call({"destroy", PLAIN});
    settle();
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"dialog_open_300", BM_DialogOpen},
         {"plain_tk_open_300", BM_PlainOpen},
         {"dialog_filter_300", BM_DialogFilter},
         {"plain_tk_filter_300", BM_PlainFilter}},
        {{"dialog_open_300", "plain_tk_open_300"}, {"dialog_filter_300", "plain_tk_filter_300"}});
}
