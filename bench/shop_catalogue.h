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
        store = open_store("market", (dir / "varokan_market.db").string());
        store->conn().transaction([&] {
            for (int i = 0; i < products; ++i) {
                const std::string id = uid();
                if (i % (products / picked) == offset) ids.push_back(id);
                store->conn().run(
                    "INSERT INTO products(id, name, category, price, cost, stock, barcode, type) "
                    "VALUES (?,?,?,?,?,?,?, 'market')",
                    {id, "Məhsul " + std::to_string(i), "Kateqoriya " + std::to_string(i % 40),
                     1.5 + i % 100, 1.0, stock, std::to_string(4760000000000LL + i)});
            }
        });
        store->reload_products();
    }
    ~ShopCatalogue() {
        store->close();
        std::filesystem::remove_all(dir);
    }
    ShopCatalogue(const ShopCatalogue&) = delete;
    ShopCatalogue& operator=(const ShopCatalogue&) = delete;
};

}  // namespace varokan::bench
