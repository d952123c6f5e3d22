// The supplier movement table: per supplier, or per product of one supplier, what was
// received, returned to the supplier and sold in a period, the profit, the stock left now
// and the supplier's debt. Receipts and returns count for the supplier named on them; sales
// and stock for the product's supplier (the one set in its card, else the one it was last
// received from). What names no supplier goes under NO_SUPPLIER_LABEL.
//
// Threads: any thread; a fixed label (the table itself is a store operation, on the window
// thread).
#pragma once

namespace varokan {

inline constexpr const char* NO_SUPPLIER_LABEL = "Firma göstərilməyib";

}  // namespace varokan
