// The rows the phone till's routes share: a product as the phone's catalogue keeps it.
//
// Threads: window thread (it reads a product record of the store's list).
#pragma once

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

// One product as the phone keeps it: sale stock on the shop floor in warehouse mode; the
// purchase price and the whole stock only for a user who may receive goods.
Record phone_product_row(const Record& product, bool floor_stock, bool receives);

// The phone's catalogue as of now: {"products": rows, "neg": selling below stock allowed,
// "promo": the running promotion's percent, 0 when none}, the rows as the user's receiving
// right lets them be.
Record phone_catalogue(StoreInterface& store, bool receives);

}  // namespace varokan::net
