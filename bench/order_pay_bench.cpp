// Paying a restaurant bill of 15 lines among 50,000 products (the bill read, its chargeable
// part, one sale under the front-office shift and the bill marked paid), beside the plain
// retail sale of the same 15 lines on a retail store of the same catalogue and the
// restaurant store's own sale of them, in the same run. The goods sold keep stock of their
// own, so all three make the same stock changes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "restaurant_bench.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 15;

struct Shop : bench::BenchStore {
    Texts sold;

    explicit Shop(const std::string& mode) : BenchStore(mode, "pay_bench") {
        Texts ids;
        store->conn().transaction([&] {
            ids = add_goods(PRODUCTS);
            if (mode == "restoran") store->conn().run("UPDATE products SET rs_kind = 'goods'");
        });
        for (int n = 0; n < LINES; ++n) sold.push_back(ids[static_cast<size_t>(n * 3000 + 11)]);
        store->reload_products();
    }

    Record sale_lines() const {
        Record items = Record::array();
        for (const std::string& id : sold)
            items.push_back({{"product_id", id},
                             {"name", "Mal"},
                             {"price", 2.5},
                             {"quantity", 2},
                             {"discount", 0},
                             {"net", 5}});
        return items;
    }
};

// The restaurant: a cashier logged in, the shift open, a hall with one table.
struct Restaurant : Shop {
    restaurant::RestoranStore& rs;
    Record cashier;

    Restaurant() : Shop("restoran"), rs(dynamic_cast<restaurant::RestoranStore&>(*store)) {
        const auto [salt, hash] = restaurant::_pin_hash("4321");
        store->conn().run(
            "INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash) "
            "VALUES ('k1', 'Leyla', 'cashier', ?, ?)",
            {salt, hash});
        store->conn().run("INSERT INTO rs_halls (id, name) VALUES ('h1', 'Əsas zal')");
        store->conn().run(
            "INSERT INTO rs_tables (id, hall_id, name) VALUES ('t1', 'h1', 'Masa 1')");
        cashier = rs.rs_staff_login("4321");
        rs.rs_open_fo_shift(cashier, 0);
    }

    // A new open bill on the table with the 15 lines; returns its id.
    std::string bill() {
        const std::string oid = uid();
        Database& db = store->conn();
        db.transaction([&] {
            db.run(
                "INSERT INTO rs_orders (id, number, table_id, table_name, hall_name, waiter_name, "
                "opened_at) VALUES (?, 1, 't1', 'Masa 1', 'Əsas zal', 'Aysel', "
                "'2025-03-01T12:00:00')",
                {oid});
            for (const std::string& pid : sold)
                db.run(
                    "INSERT INTO rs_order_items (order_id, product_id, name, price, qty, uid) "
                    "VALUES (?, ?, 'Mal', 2.5, 2, ?)",
                    {oid, pid, uid()});
        });
        return oid;
    }
};

// One restaurant for the whole run: both of its benchmarks share its data folder.
Restaurant& restaurant() {
    static Restaurant shop;
    return shop;
}

void BM_RetailSale15Lines(benchmark::State& state) {
    static Shop shop("market");
    const Record items = shop.sale_lines();
    for (auto _ : state) {
        Record sale = shop.store->add_sale(items, 75, "Nəğd", "Kassir Bir", "kassir1");
        benchmark::DoNotOptimize(sale);
    }
}
BENCHMARK(BM_RetailSale15Lines)->Unit(benchmark::kMicrosecond);

// The restaurant store's own sale of the same lines (their stock moves logged), without
// the bill: what paying adds on top of it is the bill's reading, charge and update.
void BM_RestaurantSale15Lines(benchmark::State& state) {
    Restaurant& shop = restaurant();
    const Record items = shop.sale_lines();
    for (auto _ : state) {
        Record sale = shop.store->add_sale(items, 75, "Nağd", "Leyla", "rs:k1");
        benchmark::DoNotOptimize(sale);
    }
}
BENCHMARK(BM_RestaurantSale15Lines)->Unit(benchmark::kMicrosecond);

void BM_PayBill15Lines(benchmark::State& state) {
    Restaurant& shop = restaurant();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string oid = shop.bill();
        state.ResumeTiming();
        Record paid = shop.rs.rs_pay(oid, shop.cashier, "Nağd", nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, false, nullptr);
        benchmark::DoNotOptimize(paid);
    }
}
BENCHMARK(BM_PayBill15Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_restaurant_benchmarks(argc, argv); }
