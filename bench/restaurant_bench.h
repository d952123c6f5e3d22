// What the restaurant benchmarks share: a store of one edition in a temporary data folder,
// removed at the end, a catalogue of plain goods, and the programs' main.
#pragma once

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_store.h"
#include "restaurant/store/restoran_store.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace varokan::bench {

struct BenchStore {
    std::filesystem::path dir;
    std::unique_ptr<DataStore> store;

    // A fresh store of `mode`; `tag` keeps the folders of two benchmarks apart.
    BenchStore(const std::string& mode, const std::string& tag) {
        dir = fresh_data_dir(tag + "_" + mode);
        store = open_store(mode, (dir / ("varokan_" + mode + ".db")).string());
    }
    ~BenchStore() {
        store->close();
        std::filesystem::remove_all(dir);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    // `count` goods in 40 categories, priced 1.50 to 100.50, with stock that never runs out;
    // inside the caller's transaction. Returns their ids in order.
    Texts add_goods(int count) {
        Texts ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(uid());
            store->conn().run(
                "INSERT INTO products(id, name, category, price, cost, stock, type) "
                "VALUES (?,?,?,?,?,?, 'market')",
                {ids.back(), "Məhsul " + std::to_string(i), "Kateqoriya " + std::to_string(i % 40),
                 1.5 + i % 100, 1.0, 1e9});
        }
        return ids;
    }
};

// The main of a restaurant benchmark program: the restaurant mode opens a RestoranStore.
inline int run_restaurant_benchmarks(int argc, char** argv) {
    restaurant::register_restoran_store();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

}  // namespace varokan::bench
