// The shop-floor and warehouse parts of a product's stock.
#include "store/warehouse_stock.h"

#include <algorithm>

#include "store/data_store.h"
#include "store/money.h"
#include "store/roles.h"
#include "store/store_interface.h"

namespace varokan {

double wh_qty(const Record& product) {
    return py_round(std::max(0.0, number_of(member(product, "wh_stock"), 0.0)), 3);
}

double store_qty(const Record& product) {
    return py_round(number_of(member(product, "stock"), 0.0) - wh_qty(product), 3);
}

bool warehouse_on(StoreInterface& store) { return text_of(store.get_meta("warehouse_on")) == "1"; }

}  // namespace varokan

namespace varokan {

// Switching off merges every warehouse part into the shop floor (archived products too)
// before the switch is stored; switching on moves no stock. Three steps, each standing on
// its own: a failed zeroing leaves the switch as it was and writes no audit row.
void DataStore::set_warehouse(bool on) {
    check_admin_actor(*this);
    if (!on) {
        conn().transaction(
            [&] { conn().run("UPDATE products SET wh_stock = 0 WHERE wh_stock != 0"); });
        reload_products();
    }
    set_meta("warehouse_on", on ? "1" : "0");
    audit("Anbar rejimi", on ? "açıldı" : "bağlandı");
}

}  // namespace varokan
