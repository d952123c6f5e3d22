// The temporary folders of the benchmarks: a folder of the benchmark's own in the temporary
// folder, emptied; the same made the data folder with a new installation; a fresh retail
// store in it, for the store benchmarks that need a database without a window; and the
// benchmarks' goods written into a store.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace varokan::bench {

// The folder "varokan_<tag>_<process id>" in the temporary folder, empty.
inline std::filesystem::path fresh_temp_dir(const std::string& tag) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("varokan_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The folder of fresh_temp_dir made the data folder, with a new installation.
inline std::filesystem::path fresh_data_dir(const std::string& tag) {
    const std::filesystem::path dir = fresh_temp_dir(tag);
    set_data_dir(dir.string());
    store_module_init(new_installation());
    return dir;
}

// The retail store of the data folder `dir` made by fresh_data_dir.
inline std::unique_ptr<DataStore> open_market_store(const std::filesystem::path& dir) {
    return open_store("market", (dir / "varokan_market.db").string());
}

// `count` goods "Məhsul N" in 40 categories, priced 1.50 to 100.50, each with its own
// barcode and `stock` of it, written in one transaction; their ids in that order.
inline Texts fill_bench_goods(DataStore& store, int count, double stock) {
    Texts ids;
    store.conn().transaction([&] {
        for (int i = 0; i < count; ++i) {
            ids.push_back(uid());
            store.conn().run(
                "INSERT INTO products(id, name, category, price, cost, stock, barcode, type) "
                "VALUES (?,?,?,?,?,?,?, 'market')",
                {ids.back(), "Məhsul " + std::to_string(i), "Kateqoriya " + std::to_string(i % 40),
                 1.5 + i % 100, 1.0, stock, std::to_string(4760000000000LL + i)});
        }
    });
    store.reload_products();
    return ids;
}

}  // namespace varokan::bench
