// The technician's data wipe: the restaurant's own tables of a group go with the retail ones.
#include "restaurant/store/restoran_store.h"

namespace varokan::restaurant {

namespace {

// The restaurant tables of each wipe group, cleared in this order.
const std::vector<std::pair<std::string, Texts>> RS_WIPE_TABLES = {
    {"sales", {"rs_order_items", "rs_orders", "rs_stock_moves"}},
    {"products", {"rs_recipe_items"}},
};

}  // namespace

Record RestoranStore::wipe(const Record& target, const Record& restore_stock) {
    Record result;
    // One transaction: a group is cleared with its restaurant tables or not at all.
    conn().transaction([&] {
        result = DataStore::wipe(target, restore_stock);
        if (!result.is_null()) return;
        for (const auto& [group, tables] : RS_WIPE_TABLES)
            if (text_of(target) == group)
                for (const std::string& table : tables) conn().run("DELETE FROM " + table);
    });
    return result;
}

}  // namespace varokan::restaurant
