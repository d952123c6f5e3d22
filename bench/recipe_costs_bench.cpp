// Writing the recipe costs of 300 dishes into the catalogue after their ingredients' costs
// moved (what every recipe save and goods receipt runs), among 2,000 and 20,000 products;
// the same split as the window does it, the costs found by a worker on a connection of its
// own and then written on the window thread; each beside its floor measured in the same
// run: the same 300 cost updates by plain SQL in one transaction.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "restaurant/store/recipe_costs.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant_bench.h"
#include "store/database.h"

using namespace varokan;

namespace {

constexpr int DISHES = 300;
constexpr int LINES_PER_DISH = 3;

// A kitchen of `products` products: 300 dishes, each made of three raw materials, and the
// rest raw materials. `turn` moves every raw material's cost, so that every dish's cost moves.
struct Kitchen : bench::BenchStore {
    restaurant::RestoranStore& rs;
    Texts dishes;
    int turns = 0;

    explicit Kitchen(int products)
        : BenchStore("restoran", "rs_costs_bench_" + std::to_string(products)),
          rs(dynamic_cast<restaurant::RestoranStore&>(*store)) {
        Database& db = store->conn();
        db.transaction([&] {
            const Texts ids = add_goods(products);
            db.run("UPDATE products SET rs_kind = 'raw'");
            std::vector<Params> lines;
            for (int d = 0; d < DISHES; ++d) {
                dishes.push_back(ids[static_cast<size_t>(d)]);
                for (int l = 0; l < LINES_PER_DISH; ++l)
                    lines.push_back({dishes.back(),
                                     ids[static_cast<size_t>(DISHES + (d * LINES_PER_DISH + l) %
                                                                          (products - DISHES))],
                                     0.1 * (l + 1), 0.1 * (l + 1), l});
            }
            db.run_many(
                "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) "
                "VALUES (?, ?, ?, ?, ?)",
                lines);
            db.run(
                "UPDATE products SET rs_kind = 'dish' WHERE id IN (SELECT product_id FROM "
                "rs_recipe_items)");
        });
        store->reload_products();
        rs.rs_recalc_costs();
    }

    // The raw materials cost 1 and 2 in turn.
    void turn() {
        store->conn().transaction([&] {
            store->conn().run("UPDATE products SET cost = ? WHERE rs_kind = 'raw'",
                              {1.0 + (++turns % 2)});
        });
    }
};

// The kitchens by catalogue size, made when first measured; main closes them at the end,
// while the store module is still there.
std::map<int, std::unique_ptr<Kitchen>>& kitchens() {
    static std::map<int, std::unique_ptr<Kitchen>> made;
    return made;
}

Kitchen& kitchen(int products) {
    auto& k = kitchens()[products];
    if (!k) k = std::make_unique<Kitchen>(products);
    return *k;
}

void BM_RecipeCostsWritten(benchmark::State& state) {
    Kitchen& k = kitchen(static_cast<int>(state.range(0)));
    int64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        k.turn();
        state.ResumeTiming();
        written = k.rs.rs_recalc_costs();
    }
    state.counters["written"] = static_cast<double>(written);
}

// The worker's part: every recipe cost found on a read-only connection of its own.
void BM_RecipeCostsFoundApart(benchmark::State& state) {
    Kitchen& k = kitchen(static_cast<int>(state.range(0)));
    k.turn();
    size_t found = 0;
    for (auto _ : state) found = restaurant::recipe_costs_apart(k.store->reader_path()).size();
    state.counters["found"] = static_cast<double>(found);
}

// The window thread's part: the 300 costs the worker found written, each valued again.
void BM_FoundCostsWrittenOnTheWindowThread(benchmark::State& state) {
    Kitchen& k = kitchen(static_cast<int>(state.range(0)));
    int64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        k.turn();
        const restaurant::RecipeCosts found =
            restaurant::recipe_costs_apart(k.store->reader_path());
        state.ResumeTiming();
        written = k.rs.rs_apply_recipe_costs(found);
    }
    state.counters["written"] = static_cast<double>(written);
}

// The floor: the 300 costs written by one prepared statement in one transaction.
void BM_FloorPlainUpdates(benchmark::State& state) {
    Kitchen& k = kitchen(static_cast<int>(state.range(0)));
    Database& db = k.store->conn();
    int turn = 0;
    for (auto _ : state) {
        std::vector<Params> rows;
        const double cost = 0.6 * (1 + (++turn % 2));
        for (const std::string& dish : k.dishes) rows.push_back({cost, dish});
        db.transaction([&] { db.run_many("UPDATE products SET cost = ? WHERE id = ?", rows); });
    }
    state.counters["written"] = static_cast<double>(k.dishes.size());
}

}  // namespace

// Each catalogue size is measured whole before the next one is made: a kitchen is a store
// of an installation of its own, and the worker's connection is keyed with the newest one.
void register_benchmarks() {
    for (const int products : {2000, 20000}) {
        benchmark::RegisterBenchmark("BM_RecipeCostsWritten", BM_RecipeCostsWritten)
            ->Arg(products)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RecipeCostsFoundApart", BM_RecipeCostsFoundApart)
            ->Arg(products)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FoundCostsWrittenOnTheWindowThread",
                                     BM_FoundCostsWrittenOnTheWindowThread)
            ->Arg(products)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FloorPlainUpdates", BM_FloorPlainUpdates)
            ->Arg(products)
            ->Unit(benchmark::kMillisecond);
    }
}

int main(int argc, char** argv) {
    register_benchmarks();
    const int status = bench::run_restaurant_benchmarks(argc, argv);
    kitchens().clear();
    return status;
}
