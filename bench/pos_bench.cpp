// Opening the retail sale screen with a shop-sized catalogue (50,000 products) in the real
// window: the fresh build of the page, and showing the cached page again. Each is printed
// beside a floor measured in the same run: for the build, as many plain Tk frames and
// labels as the built page holds widgets, made, laid out and destroyed; for the re-show
// (with three lines in the cart), hiding and showing again a plain Tk frame, plus one pass
// over the 50,000 products that finds the records of the cart's lines (the least that
// taking over changed goods costs). Then switching between two held sales of 30 lines
// each (store, load, the cart refresh with the tab strip), beside the two carts copied and
// as many plain Tk buttons as the strip holds. Last, in a cart of 200 lines: adding the
// 200th line, beside one plain Tk row of the same widgets made and laid out; and a
// quantity step of one line, beside two labels of a plain Tk row written again.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/pos/sale_till.h"
#include "plain_cart_row.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

namespace fs = std::filesystem;

constexpr int PRODUCTS = 50000;
constexpr int TAB_LINES = 30;  // lines of each held sale the tab switch moves between
constexpr int BIG_CART = 200;  // lines of the cart the adding and the step work on

// The retail window on a temporary data folder (removed at the end), 50,000 goods in its
// store, an administrator signed in with an open shift.
struct Till : RetailBenchWindow {
    Till() : RetailBenchWindow("pos_bench", fill) {}

    app::SaleTill& till() { return dynamic_cast<app::SaleTill&>(window->till()); }
    // Three goods from across the catalogue as cart lines.
    void fill_cart() {
        const ProductList products = window->shop_store()->products();
        Record lines = Record::array();
        for (size_t i : {size_t{7}, products->size() / 2, products->size() - 1})
            lines.push_back(Record{{"product", (*products)[i]}, {"quantity", 1}, {"disc", nullptr}});
        till().cart().lines = cart_of(lines);
    }
    void settle() { ui::Tk::get().update(); }
    // Two held sales of TAB_LINES lines each, goods taken from across the catalogue, on the
    // open sale screen; made once.
    void hold_two_sales() {
        if (till().held_sales()._pos_tabs && till().held_sales()._pos_tabs->size() == 2) return;
        window->_navigate("pos");
        settle();
        const ProductList list = window->shop_store()->products();
        const Records& goods = *list;
        for (int tab = 0; tab < 2; ++tab) {
            if (tab) till()._pos_new_tab();
            Record cart = Record::array();
            for (int l = 0; l < TAB_LINES; ++l)
                cart.push_back({{"product", goods[(tab * TAB_LINES + l) * (PRODUCTS / (2 * TAB_LINES))]},
                                {"quantity", 1 + l % 3},
                                {"disc", nullptr}});
            till().cart().lines = cart_of(cart);
        }
        settle();
    }

    // The goods of the 200-line cart, from across the catalogue.
    std::string big_cart_good(int i) {
        const ProductList list = window->shop_store()->products();
        return (*list)[static_cast<size_t>(i) * (PRODUCTS / BIG_CART) + 3]["id"].get<std::string>();
    }
    // A sale of its own (a new held tab) holding the first `lines` goods of the big cart.
    void big_cart(int lines) {
        window->_navigate("pos");
        settle();
        if (till().held_sales()._pos_tabs && till().held_sales()._pos_tabs->size() >= 3) till().held_sales()._pos_switch_tab(2);
        else till()._pos_new_tab();
        till().cart().lines.clear();
        till()._refresh_cart();
        for (int i = 0; i < lines; ++i) till()._add_to_cart(big_cart_good(i));
        settle();
    }

    // The widgets of the built page, its root included.
    int page_widgets() {
        app::PosPage* page = till().live_page();
        return page ? count(page->pos_container) : 0;
    }

  private:
    static int count(const ui::Widget* w) {
        int n = 1;
        for (const auto& child : w->children()) n += count(child.get());
        return n;
    }
    static void fill(DataStore& store) { fill_bench_goods(store, PRODUCTS, 1000); }
};

Till* g_till = nullptr;

void BM_FreshBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_till->settle();  // timers that fell due run here, not inside the measured part
        state.ResumeTiming();
        g_till->window->_invalidate_views();  // the next opening builds the page anew
        g_till->window->_navigate("pos");
        ui::Tk::get().update_idletasks();
    }
    state.counters["widgets"] = g_till->page_widgets();
    g_till->settle();
}

void BM_CachedShow(benchmark::State& state) {
    g_till->window->_navigate("pos");
    g_till->settle();
    g_till->fill_cart();
    for (auto _ : state) {
        state.PauseTiming();
        g_till->window->_navigate("blank");
        g_till->settle();  // timers that fell due run here, not inside the measured part
        state.ResumeTiming();
        g_till->window->_navigate("pos");
        ui::Tk::get().update_idletasks();
    }
    g_till->settle();
}

// As many plain Tk frames and labels as the page holds widgets (one frame for every four
// labels), gridded over the window, laid out and destroyed.
void BM_PlainTkPage(benchmark::State& state) {
    const int widgets = g_till->page_widgets();
    const std::string font = ui::plain_font(12, false, 1.0);
    for (auto _ : state) {
        auto* page = g_till->window->make<ui::TkWidget>("frame");
        page->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
        ui::Widget* box = nullptr;
        for (int i = 0; i < widgets; ++i) {
            if (i % 5 == 0) {
                box = page->make<ui::TkWidget>("frame");
                box->grid(Record{{"row", i / 30}, {"column", (i / 5) % 6}, {"sticky", "ew"}});
            } else {
                box->make<ui::TkWidget>("label", ui::Words{"-text", "Mal " + std::to_string(i), "-font", font})
                    ->pack(Record{{"side", "top"}, {"anchor", "w"}});
            }
        }
        ui::Tk::get().update_idletasks();
        page->destroy();
    }
}

// Hiding and showing again a plain Tk frame of as many labels as the page holds widgets.
void BM_PlainTkRegrid(benchmark::State& state) {
    auto* page = g_till->window->make<ui::TkWidget>("frame");
    page->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
    auto* inner = page->make<ui::TkWidget>("frame");
    inner->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    for (int i = 0; i < g_till->page_widgets(); ++i)
        inner->make<ui::TkWidget>("label", ui::Words{"-text", "Mal " + std::to_string(i)})
            ->grid(Record{{"row", i / 6}, {"column", i % 6}});
    ui::Tk::get().update_idletasks();
    for (auto _ : state) {
        inner->grid_remove();
        ui::Tk::get().update_idletasks();
        inner->grid();
        ui::Tk::get().update_idletasks();
    }
    page->destroy();
}

// One pass over the store's 50,000 products that finds the records of the cart's lines.
void BM_FindCartProducts(benchmark::State& state) {
    const ProductList products = g_till->window->shop_store()->products();
    std::unordered_set<std::string> wanted;
    for (const CartLine& line : g_till->till().cart().lines) wanted.insert(line.product.id.value_or(""));
    for (auto _ : state) {
        std::unordered_map<std::string, const Record*> found;
        for (const Record& p : *products) {
            const std::string& id = p["id"].get_ref<const std::string&>();
            if (wanted.count(id)) found.emplace(id, &p);
        }
        benchmark::DoNotOptimize(found);
    }
}

// Switching between two held sales of 30 lines each: store, load and the cart refresh
// with the tab strip.
void BM_SwitchHeldTabs(benchmark::State& state) {
    g_till->hold_two_sales();
    app::SaleTill& till = g_till->till();
    time_redraws(state, [&] { till.held_sales()._pos_switch_tab(1 - till.held_sales()._pos_tab_idx); });
    state.counters["lines"] = static_cast<double>(till.cart().size());
}

// The switch's floor, first part: the two carts copied as a switch must copy them.
void BM_CopyTwoCarts(benchmark::State& state) {
    g_till->hold_two_sales();
    app::SaleTill& till = g_till->till();
    for (auto _ : state) {
        SaleCart stored = till.cart();
        SaleCart loaded = till.held_sales()._pos_tabs->at(1 - till.held_sales()._pos_tab_idx).cart;
        benchmark::DoNotOptimize(stored);
        benchmark::DoNotOptimize(loaded);
    }
}

// The switch's floor, second part: as many plain Tk buttons as the strip of two tabs holds
// (two tabs, close and hold), made, laid out and destroyed.
void BM_PlainTkButtons(benchmark::State& state) {
    const std::string font = ui::plain_font(12, true, 1.0);
    for (auto _ : state) {
        auto* strip = g_till->window->make<ui::TkWidget>("frame");
        strip->place(Record{{"x", 0}, {"y", 0}});
        for (const char* text : {"Satış 1 · 30", "Satış 2 · 30", "✕", "＋ Gözlət F8"})
            strip->make<ui::TkWidget>("button", ui::Words{"-text", text, "-font", font})
                ->pack(Record{{"side", "left"}});
        ui::Tk::get().update_idletasks();
        strip->destroy();
    }
}

// Adding the 200th line to a cart of 199: the look-up, the checks and the cart refresh
// with one new row. The rows kept aside by a removal are dropped first, so each round
// builds its row.
void BM_AddLine200(benchmark::State& state) {
    g_till->big_cart(BIG_CART - 1);
    app::SaleTill& till = g_till->till();
    const std::string last = g_till->big_cart_good(BIG_CART - 1);
    for (auto _ : state) {
        till._add_to_cart(last);
        ui::Tk::get().update_idletasks();
        state.PauseTiming();
        till.cart().lines.pop_back();
        till._refresh_cart();
        if (app::PosPage* page = till.live_page()) {
            for (app::CartRow& spare : page->_cart_spare_rows) spare.frame->destroy();
            page->_cart_spare_rows.clear();
        }
        g_till->settle();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(till.cart().size() + 1);
}

// A step of one line in the middle of a 200-line cart, up and down in turn.
void BM_StepLine200(benchmark::State& state) {
    g_till->big_cart(BIG_CART);
    app::SaleTill& till = g_till->till();
    const std::string mid = g_till->big_cart_good(BIG_CART / 2);
    double step = 1;
    for (auto _ : state) {
        till._update_cart_qty(mid, step);
        ui::Tk::get().update_idletasks();
        step = -step;
    }
    state.counters["lines"] = static_cast<double>(till.cart().size());
}

// The floor of adding a line: one plain Tk row of the same widgets as a cart row (the row
// and its top line, name, sum and three sub-line labels, the controls line with its six
// labels, the separator), made in the cart list and laid out.
void BM_PlainTkRow(benchmark::State& state) {
    app::PosPage* page = g_till->till().live_page();
    ui::Widget* list = page ? page->cart_scroll : g_till->window.get();
    const std::string font = ui::plain_font(12, false, 1.0);
    for (auto _ : state) {
        auto* row = list->make<ui::TkWidget>("frame", ui::Words{"-bg", "#ffffff"});
        row->pack(Record{{"fill", "x"}});
        fill_plain_cart_row(row, "Məhsul 1", font);
        ui::Tk::get().update_idletasks();
        state.PauseTiming();
        row->destroy();
        ui::Tk::get().update_idletasks();
        state.ResumeTiming();
    }
}

// The floor of a step: the quantity and the sum of a plain Tk row written again.
void BM_PlainTkRowTexts(benchmark::State& state) {
    auto* row = g_till->window->make<ui::TkWidget>("frame");
    row->place(Record{{"x", 0}, {"y", 0}});
    auto* qty = row->make<ui::TkWidget>("label", ui::Words{"-text", "1"});
    auto* sum = row->make<ui::TkWidget>("label", ui::Words{"-text", "1.50 ₼"});
    qty->pack(Record{{"side", "left"}});
    sum->pack(Record{{"side", "left"}});
    int n = 1;
    for (auto _ : state) {
        n = 3 - n;
        ui::Tk::get().call({qty->path(), "configure", "-text", std::to_string(n)});
        ui::Tk::get().call({sum->path(), "configure", "-text", std::to_string(n) + ".50 ₼"});
        ui::Tk::get().update_idletasks();
    }
    row->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_till = new Till();
    in_ms("fresh_build_50000", BM_FreshBuild);
    in_ms("plain_tk_page", BM_PlainTkPage);
    in_ms("cached_show_50000", BM_CachedShow);
    in_ms("plain_tk_regrid", BM_PlainTkRegrid);
    in_ms("find_cart_products_50000", BM_FindCartProducts);
    in_ms("switch_held_tabs_30", BM_SwitchHeldTabs);
    in_ms("copy_two_carts_30", BM_CopyTwoCarts);
    in_ms("plain_tk_buttons_4", BM_PlainTkButtons);
    in_ms("add_line_200", BM_AddLine200);
    in_ms("plain_tk_row", BM_PlainTkRow);
    in_ms("step_line_200", BM_StepLine200);
    in_ms("plain_tk_row_texts", BM_PlainTkRowTexts);
    const MeanReporter& reporter = run.run();
    const double fresh = reporter.ms("fresh_build_50000"), page = reporter.ms("plain_tk_page");
    if (fresh > 0 && page > 0)
        std::printf("fresh build %.2f ms; floor (plain Tk page) %.2f ms: build/floor = %.2fx\n", fresh,
                    page, fresh / page);
    const double shown = reporter.ms("cached_show_50000");
    const double find = reporter.ms("find_cart_products_50000");
    const double again = reporter.ms("plain_tk_regrid") + find;
    if (shown > 0 && again > 0)
        std::printf(
            "cached show %.2f ms; floor (plain Tk regrid %.2f ms + finding the cart's goods %.2f ms) "
            "%.2f ms: show/floor = %.2fx\n",
            shown, reporter.ms("plain_tk_regrid"), find, again, shown / again);
    const double sw = reporter.ms("switch_held_tabs_30");
    const double tab_floor = reporter.ms("copy_two_carts_30") + reporter.ms("plain_tk_buttons_4");
    if (sw > 0 && tab_floor > 0)
        std::printf(
            "switch of held tabs %.3f ms; floor (two carts copied %.3f ms + plain Tk buttons %.3f ms) "
            "%.3f ms: switch/floor = %.2fx\n",
            sw, reporter.ms("copy_two_carts_30"), reporter.ms("plain_tk_buttons_4"), tab_floor, sw / tab_floor);
    print_against_floors(
        reporter, {{"add_line_200", "plain_tk_row"}, {"step_line_200", "plain_tk_row_texts"}});
    delete g_till;
    return 0;
}
