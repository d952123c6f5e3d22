// Warehouse mode: the shop keeps part of each product's stock in the back-room warehouse
// and sells only what lies on the shop floor. The split of one product record, and
// whether the shop runs in this mode. Pure functions of the record, any thread;
// `warehouse_on` asks the store.
#pragma once

#include "store/record.h"

namespace varokan {

class StoreInterface;

// The warehouse part of the product's stock (`wh_stock`; missing or empty counts as 0),
// never below 0, to 3 decimals.
double wh_qty(const Record& product);

// The shop-floor part: `stock` (missing or empty counts as 0) less `wh_qty`, to 3
// decimals. Negative when the warehouse part is larger than the whole stock.
double store_qty(const Record& product);

// Whether the shop runs in warehouse mode (the meta setting `warehouse_on` is "1"). Store
// errors reach the caller.
bool warehouse_on(StoreInterface& store);

}  // namespace varokan
