// A shop-sized catalogue for the store benchmarks: a market database in a temporary data
// folder of its own with `products` goods written in one transaction, and the ids of
// `picked` of them spread evenly over the catalogue, the goods a benchmark's document uses.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "bench_store.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace varokan::bench {

struct ShopCatalogue {
    std::filesystem::path dir;
    std::unique_ptr<DataStore> store;
    Texts ids;

    // `name` names the folder; `offset` picks which good of each stretch joins `ids`;
    // every good has `stock` in stock.
    ShopCatalogue(const std::string& name, int products, int picked, int offset, double stock) {
        dir = fresh_data_dir(name);
        store = open_market_store(dir);
        const Texts all = fill_bench_goods(*store, products, stock);
        for (int i = 0; i < products; ++i)
            if (i % (products / picked) == offset) ids.push_back(all[static_cast<size_t>(i)]);
    }
    ~ShopCatalogue() {
        store->close();
        std::filesystem::remove_all(dir);
    }
    ShopCatalogue(const ShopCatalogue&) = delete;
    ShopCatalogue& operator=(const ShopCatalogue&) = delete;
};

}  // namespace varokan::bench
