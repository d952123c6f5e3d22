// A product added to a store's catalogue, as the store lists it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "store/store_interface.h"

namespace varokan::testing {

inline Record listed_product(StoreInterface& store, const std::string& name,
                             const std::string& barcode, double cost, double price) {
    const std::string id = store.add_product(
        Record{{"name", name}, {"barcode", barcode}, {"cost", cost}, {"price", price}, {"stock", 0}});
    const ProductList list = store.products();
    for (const Record& p : *list)
        if (text_of(p["id"]) == id) return p;
    ADD_FAILURE() << "no product " << name;
    return nullptr;
}

}  // namespace varokan::testing
