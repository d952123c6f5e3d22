// The temporary folders of the benchmarks: a folder of the benchmark's own in the temporary
// folder, emptied; the same made the data folder with a new installation; and a fresh retail
// store in it, for the store benchmarks that need a database without a window.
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

}  // namespace varokan::bench
