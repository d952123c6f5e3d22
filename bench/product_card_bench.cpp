// The product card over 50,000 goods in the real window: opening it for an existing product
// (found in the loaded list, every field built, filled, locked and sized) beside a plain Tk
// toplevel with as many labelled entries and check buttons; and saving a changed sale price
// (every check, the store's update with its audit row and the list renewed) beside the same
// UPDATE by plain SQL followed by one reload of the product list.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/screens/product_card/product_card.h"
#include "retail_bench_window.h"
#include "store/barcode_rules.h"
#include "store/data_store.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int ENTRIES = 13, CHECKS = 5;

struct Shop : RetailBenchWindow {
    std::string pid;
    Shop() : RetailBenchWindow("product_card_bench", [](DataStore& s) { fill_bench_goods(s, PRODUCTS, 10); }) {
        pid = text_of(member((*window->shop_store()->products())[PRODUCTS / 2], "id"));
        // A barcode with its right check digit: the save asks nothing.
        const std::string body = "476999999999";
        db().conn().run("UPDATE products SET barcode = ? WHERE id = ?", {body + ean13_check_digit(body), pid});
        db().reload_products();
    }
};

Shop* g_shop = nullptr;

std::shared_ptr<app::ProductCard> open_card() {
    app::ProductFormRequest request;
    request.pid = g_shop->pid;
    auto card = app::ProductCard::_open_product_form(*g_shop->window, request);
    ui::Tk::get().update_idletasks();
    return card;
}

void BM_CardOpen(benchmark::State& state) {
    std::shared_ptr<app::ProductCard> card;
    time_openings(
        state, [&] { card = open_card(); }, [&] { card->close(); });
}

const char* const PLAIN = ".plain_card";

// A plain toplevel with as many labelled entries and check buttons as the card.
void plain_open() {
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", PLAIN});
    for (int i = 0; i < ENTRIES; ++i) {
        const std::string n = std::to_string(i);
        tk.call({"label", std::string(PLAIN) + ".l" + n, "-text", "Xana " + n});
        tk.call({"entry", std::string(PLAIN) + ".e" + n});
        tk.call({std::string(PLAIN) + ".e" + n, "insert", 0, "Məhsul " + n});
        tk.call({"grid", std::string(PLAIN) + ".l" + n, std::string(PLAIN) + ".e" + n, "-sticky",
                 "ew"});
    }
    for (int i = 0; i < CHECKS; ++i) {
        const std::string b = std::string(PLAIN) + ".c" + std::to_string(i);
        tk.call({"checkbutton", b, "-text", "Seçim " + std::to_string(i)});
        tk.call({"grid", b, "-sticky", "w"});
    }
    tk.update_idletasks();
}

void BM_PlainOpen(benchmark::State& state) {
    time_openings(state, plain_open, [] { ui::Tk::get().call({"destroy", PLAIN}); });
}

// Two prices taken in turn, so that every save changes the product.
std::string next_price(int64_t i) { return i % 2 ? "7.25" : "7.75"; }

void BM_CardSave(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto card = open_card();
        settle();
        card->f.price_e->erase("0", "end");
        card->f.price_e->insert("0", next_price(++i));
        state.ResumeTiming();
        card->save();
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}

void BM_PlainSave(benchmark::State& state) {
    DataStore& db = g_shop->db();
    int64_t i = 0;
    for (auto _ : state) {
        db.conn().run("UPDATE products SET price = ? WHERE id = ?", {std::stod(next_price(++i)), g_shop->pid});
        db.reload_products();
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"card_open", BM_CardOpen},
         {"plain_tk_form_open", BM_PlainOpen},
         {"card_save_price", BM_CardSave},
         {"sql_update_and_reload", BM_PlainSave}},
        {{"card_open", "plain_tk_form_open"}, {"card_save_price", "sql_update_and_reload"}});
}
