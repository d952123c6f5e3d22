// Recording a restaurant sale of 10 dishes whose recipes go two levels deep (each dish
// takes two semi-finished products and two raw materials, each semi-finished product three
// raw materials) among 50,000 products, beside a retail sale of 10 lines on the retail store
// with the same catalogue size, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "restaurant/store/restoran_store.h"
#include "restaurant_bench.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int DISHES = 10;

struct Shop : bench::BenchStore {
    Texts sold;

    explicit Shop(const std::string& mode) : BenchStore(mode, "rs_bench") {
        Texts ids;
        store->conn().transaction([&] {
            ids = add_goods(PRODUCTS);
            if (mode == "restoran") add_recipes(ids);
        });
        for (int d = 0; d < DISHES; ++d) sold.push_back(ids[static_cast<size_t>(d * 4000 + 7)]);
        store->reload_products();
    }

    // Dish d is product d*4000+7; its semi-finished products and raw materials lie after it.
    void add_recipes(const Texts& ids) {
        Database& db = store->conn();
        auto at = [&](int i) { return ids[static_cast<size_t>(i)]; };
        auto line = [&](const std::string& owner, const std::string& ing, double qty) {
            db.run(
                "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net) "
                "VALUES (?, ?, ?, ?)",
                {owner, ing, qty, qty});
        };
        db.run("UPDATE products SET rs_kind = 'raw'");
        for (int d = 0; d < DISHES; ++d) {
            const int dish = d * 4000 + 7;
            db.run("UPDATE products SET rs_kind = 'dish' WHERE id = ?", {at(dish)});
            for (int s = 0; s < 2; ++s) {
                const int semi = dish + 1 + s * 4;
                db.run("UPDATE products SET rs_kind = 'semi', rs_yield = 2 WHERE id = ?",
                       {at(semi)});
                line(at(dish), at(semi), 0.25);
                for (int r = 1; r <= 3; ++r) line(at(semi), at(semi + r), 0.1 * r);
            }
            line(at(dish), at(dish + 9), 0.2);
            line(at(dish), at(dish + 10), 0.05);
        }
    }

    Record lines() const {
        Record items = Record::array();
        for (const std::string& id : sold)
            items.push_back(
                {{"product_id", id}, {"name", "Yemək"}, {"price", 5}, {"quantity", 1}, {"net", 5}});
        return items;
    }
};

void record_sales(benchmark::State& state, Shop& shop) {
    const Record items = shop.lines();
    for (auto _ : state) {
        Record sale = shop.store->add_sale(items, 50, "Nəğd", "Kassir Bir", "kassir1");
        benchmark::DoNotOptimize(sale);
    }
}

void BM_RetailSale10Lines(benchmark::State& state) {
    static Shop shop("market");
    record_sales(state, shop);
}
BENCHMARK(BM_RetailSale10Lines)->Unit(benchmark::kMicrosecond);

void BM_RestaurantSale10Dishes(benchmark::State& state) {
    static Shop shop("restoran");
    record_sales(state, shop);
}
BENCHMARK(BM_RestaurantSale10Dishes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_restaurant_benchmarks(argc, argv); }
