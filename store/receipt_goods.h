// What a goods receipt brought into stock, and taking it back out or putting it back in:
// shared by deleting, cancelling, restoring and editing a receipt.
//
// Costs: a receipt's goods leave or come back without undoing what later receipts of the
// same product did to its weighted average. While a later standing receipt of the product
// exists, the product's cost is that receipt's and stays; only the later receipt's own
// "cost before" is moved, so that taking that one back later gives the right cost too.
// Every writer here runs inside the caller's transaction.
//
// Threads: the record helpers on any thread; the readers and writers on the thread that owns
// the connection given (the store's: the window thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// Two quantities within this are the same: stored stock carries binary noise.
inline constexpr double STOCK_MARGIN = 0.000000001;

// The receipt row with its lines under `items` in line order, or null.
Record receipt_with_lines(Database& db, const Record& rid);

bool is_warehouse_receipt(const Record& receipt);

// What the receipt brought of one product: the received quantity, the product's cost
// before the receipt (its first line's old cost), the cost the receipt left (its last
// line's new cost, else that line's purchase price) and the receipt's last line id.
struct ReceivedProduct {
    std::string id;
    double quantity = 0;
    Record cost_before;
    Record stock_before;  // the product's stock before the receipt (its first line's)
    Record cost_after;
    int64_t last_line = 0;
};

// The receipt's products in first-seen order; lines without a product are left out.
std::vector<ReceivedProduct> received_products(const Record& receipt);

// The first line of the product on a standing receipt that came after `receipt` (a later
// date, or the same date and a later line), or null when the receipt was the product's
// last. An edited receipt keeps its date, so it keeps its place among the others.
Record next_receipt_line(Database& db, const Record& receipt, const ReceivedProduct& p);

// The refusal text when part of the receipt's goods has already left the stock (or, for a
// warehouse receipt, the warehouse), else empty. At most eight products are named.
std::string receipt_sold_error(Database& db, const Record& receipt);

// Takes the receipt's goods out of stock (never below 0 while `floor_at_zero`) and, for a
// warehouse receipt, out of the warehouse part too (never below 0), and gives each product
// back its cost from before the receipt.
void take_receipt_goods_back(Database& db, const Record& receipt, bool floor_at_zero = true);

// Puts a taken-back receipt's goods into stock again (and into the warehouse part for a
// warehouse receipt). A product whose cost a later receipt holds keeps it; otherwise the
// receipt's prices average in again with the product's stock and cost now.
void put_receipt_goods_back(Database& db, const Record& receipt);

// Moves the product's cost to `cost`, or, while a later standing receipt holds the cost,
// makes `cost` that receipt's cost before it instead. An unknown cost changes nothing.
void hand_cost_on(Database& db, const Record& receipt, const ReceivedProduct& p,
                  const Record& cost);

}  // namespace varokan
