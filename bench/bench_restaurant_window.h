// The restaurant window of a benchmark: a fresh data folder of its own under the system's
// temporary folder (named by a tag and the process, emptied first) and the window on the
// restaurant store made there.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "bench_store.h"
#include "restaurant/zidezizadev.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace varokan::bench {

struct BenchRestaurant {
    std::filesystem::path dir;
    std::unique_ptr<restaurant::ZidezizaDev> window;
};

// The window of `geometry` on a new installation in the folder named by `tag`.
inline BenchRestaurant open_bench_restaurant(const std::string& tag, const std::string& geometry) {
    BenchRestaurant out;
    out.dir = fresh_data_dir(tag);
    out.window = std::make_unique<restaurant::ZidezizaDev>();
    out.window->geometry(geometry);
    out.window->replace_store(out.window->open_local_store("restoran"));
    out.window->settings = out.window->shop_store()->get_settings();
    return out;
}

}  // namespace varokan::bench
