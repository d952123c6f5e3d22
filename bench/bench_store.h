// A fresh retail store in a temporary folder of its own, for the store benchmarks that need
// a database without a window.
#pragma once

#include <filesystem>
#include <memory>

#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace varokan::bench {

// Empties `dir`, makes it the data folder with a new installation and opens its market store.
inline std::unique_ptr<DataStore> open_fresh_store(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    set_data_dir(dir.string());
    Installation inst = new_installation();
    store_module_init(inst);
    return open_store("market", (dir / "varokan_market.db").string());
}

}  // namespace varokan::bench
