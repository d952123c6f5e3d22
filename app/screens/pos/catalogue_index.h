// The catalogue's product records by id, for the cart's look-ups: made once for each
// product list the store hands out (the list is immutable, so the records stay where they
// are while the index holds it) and made again when the store has another list.
#pragma once

#include <string>
#include <unordered_map>

#include "store/record.h"
#include "store/store_interface.h"

namespace varokan::app {

class CatalogueIndex {
  public:
    // The first record of the store's current list whose id is `pid`; null when none.
    const Record* find(const StoreInterface& st, const std::string& pid) {
        const ProductList list = st.products();
        if (!list) return nullptr;
        if (list != list_) {
            by_id_.clear();
            by_id_.reserve(list->size());
            for (const Record& p : *list) by_id_.emplace(text_of(member(p, "id")), &p);
            list_ = list;
        }
        auto it = by_id_.find(pid);
        return it == by_id_.end() ? nullptr : it->second;
    }

  private:
    ProductList list_;
    std::unordered_map<std::string, const Record*> by_id_;
};

}  // namespace varokan::app
