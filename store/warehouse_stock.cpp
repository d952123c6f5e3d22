// The shop-floor and warehouse parts of a product's stock.
#include "store/warehouse_stock.h"

#include <algorithm>

#include "store/money.h"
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
