// The product record's fields and the barcode helpers of the catalogue.
//
// Threads: the checks and barcode helpers on any thread; `write_product_row` on the thread that
// owns the connection given (the store's: the window thread).
#pragma once

#include <string>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// Fields a caller may supply when a product is inserted or edited, in insert order.
extern const Texts PRODUCT_FIELDS;
// Value inserted for a field that is left out or null.
extern const Record PRODUCT_DEFAULTS;

// Refuses with a ValidationError product data (`add_product`, `update_product`) that the
// product row cannot hold: a list or record in a field, or a price, cost, stock or box
// amount beyond the bounds of money.h.
void check_product_fields(const Record& p);

// Inserts the product row `p` (its id, then every field of PRODUCT_FIELDS, a missing or
// null one as PRODUCT_DEFAULTS gives it), in the caller's transaction. A row without an id
// is refused with std::invalid_argument; the caller checks the fields.
void write_product_row(Database& db, const Record& p);

// Barcodes of a cell as typed or read from a spreadsheet: in order, without repeats.
Texts split_barcodes(const Record& v);
// Additional barcodes of a product (empty for null).
Texts alt_codes(const Record& p);
// Main and additional barcodes as one search text.
std::string bc_text(const Record& p);

// The ids of a call as text, in the given order; a single value counts as one id.
Texts id_texts(const Record& ids);
// As `id_texts`, each id once (first occurrence kept).
Texts chosen_ids(const Record& pids);

}  // namespace varokan
