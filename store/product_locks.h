// Which fields of a stored product the acting user may change, as the product card locks
// them: the cost is for administrators; the sale price, the wholesale price and the unit
// for holders of the extra right `product_edit` (administrators hold it); the discount
// flag for holders of the extra right `discount_edit` itself, administrators included.
// A field counts only when its new value differs from the stored one, so a record that
// carries a locked field unchanged passes. A store nobody acts on (the program's own work:
// an import, a tool) is not held back.
//
// Threads: window thread only, as the store whose acting user it checks.
#pragma once

#include "store/record.h"

namespace varokan {

class DataStore;

// The refusals, one per lock.
extern const char* const COST_LOCKED;
extern const char* const PRICE_LOCKED;
extern const char* const DISCOUNT_LOCKED;

// Refuses with PermissionError when `patch` changes a field of `stored` that the acting
// user of `store` may not change; the first locked field found is reported.
void check_product_locks(DataStore& store, const Record& stored, const Record& patch);

}  // namespace varokan
