// The order of the customer lists that rank by money: the amount first, then the name.
//
// Threads: any thread; no shared state.
#pragma once

#include "store/record.h"

namespace varokan {

// Orders rows by the amount under `key`, largest first, then by the name in reading order;
// rows that tie on both keep their order.
void sort_by_amount_then_name(Records& rows, const char* key);

}  // namespace varokan
