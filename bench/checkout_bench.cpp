// The whole checkout of a 20-line cart on the retail sale screen with a shop-sized
// catalogue (50,000 products) in the real window: from the pay key to the recorded sale and
// the emptied cart, with the payment answered at once in cash and nothing printed. It is
// printed beside a floor measured in the same run: the same sale rows (the sale, its 20
// lines and their stock) written by plain SQL in one transaction.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/edition.h"
#include "app/screens/pos/sale_till.h"
#include "bench_display.h"
#include "mean_reporter.h"
#include "platform/virtual_display.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "ui/tcl.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 20;

// The sale till with the payment dialog answered at once: the amount due in cash.
class InstantPayTill : public app::SaleTill {
  public:
    using SaleTill::SaleTill;
    std::optional<app::PaymentResult> _pay_dialog(const app::PaymentRequest& request) override {
        app::PaymentResult paid;
        paid.method = "Nəğd";
        paid.cash = request.total;
        return paid;
    }
};

app::Edition instant_pay_edition() {
    app::Edition edition = app::retail_edition();
    edition.make_till = [](app::AppContext& ctx, app::TillHost& host) -> std::unique_ptr<app::TillPort> {
        return std::make_unique<InstantPayTill>(ctx, host);
    };
    return edition;
}

struct Till : RetailBenchWindow {
    Till() : RetailBenchWindow("checkout_bench", fill, instant_pay_edition()) {
        window->_navigate("pos");
        settle();
    }
    app::SaleTill& till() { return dynamic_cast<app::SaleTill&>(window->till()); }
    void settle() { ui::Tk::get().update(); }
    // The 20 cart lines, goods from across the catalogue.
    Record lines() {
        const ProductList list = window->store->products();
        Record cart = Record::array();
        for (int l = 0; l < LINES; ++l)
            cart.push_back(Record{{"product", (*list)[static_cast<size_t>(l) * (PRODUCTS / LINES) + 11]},
                                  {"quantity", 1 + l % 3},
                                  {"disc", nullptr}});
        return cart;
    }

  private:
    static void fill(DataStore& store) { fill_bench_goods(store, PRODUCTS, 1000000); }
};

Till* g_till = nullptr;

void BM_Checkout20(benchmark::State& state) {
    app::SaleTill& till = g_till->till();
    const Record cart = g_till->lines();
    for (auto _ : state) {
        state.PauseTiming();
        till.cart() = cart;
        till._refresh_cart();
        g_till->settle();  // timers that fell due run here, not inside the measured part
        state.ResumeTiming();
        till._checkout();
        ui::Tk::get().update_idletasks();
    }
    if (!till.cart().empty()) state.SkipWithError("the sale was not recorded");
    g_till->settle();
}

// The floor: the sale row, its 20 lines and their stock written by plain SQL.
void BM_PlainSqlSale(benchmark::State& state) {
    Database& db = g_till->db().conn();
    const Record cart = g_till->lines();
    for (auto _ : state) {
        db.transaction([&] {
            const std::string id = uid();
            db.run("INSERT INTO sales(id, created_at, total, payment_method, status, cash_part) "
                   "VALUES (?, '2025-03-01T12:00:00', 100, 'Nəğd', 'completed', 100)",
                   {id});
            for (const Record& line : cart) {
                const Record& p = line["product"];
                db.run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net) "
                       "VALUES (?,?,?,?,?,?)",
                       {id, p["id"], p["name"], p["price"], line["quantity"], p["price"]});
                db.run("UPDATE products SET stock = stock - ? WHERE id = ?", {line["quantity"], p["id"]});
            }
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::VirtualDisplay xvfb;
    if (!bench::ensure_display(xvfb)) return 1;
    g_till = new Till();
    benchmark::RegisterBenchmark("checkout_20_lines_50000", BM_Checkout20)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plain_sql_sale_20_lines", BM_PlainSqlSale)->Unit(benchmark::kMillisecond);
    MeanReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double checkout = reporter.ms("checkout_20_lines_50000");
    const double floor = reporter.ms("plain_sql_sale_20_lines");
    if (checkout > 0 && floor > 0)
        std::printf("checkout of 20 lines %.3f ms; floor (plain SQL sale rows) %.3f ms: checkout/floor = %.2fx\n",
                    checkout, floor, checkout / floor);
    delete g_till;
    benchmark::Shutdown();
    return 0;
}
