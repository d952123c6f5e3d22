// A terminal's local copies of orders as plain records, without the store around them: the
// copy kept of a server order, the order view shown from a copy (totals recomputed from its
// lines), a copy's line looked up by id, the copies brought into line with an online hall
// floor, and the floor laid over with this terminal's own orders while the server is away.
//
// `orders` is the map of the local state ({order id: local order}, in the order ids were
// first entered). None of these functions takes a lock: the store calls the ones that change
// `orders` under its `_rs_lock`, and the readers on a snapshot taken under it.
//
// Threads: any thread of the terminal store, for the changes holding `_rs_lock`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::net {

// An order counts as open while its status is "open" or it has no status at all.
bool lo_open(const Record& o);
// The sum of price × qty over the lines that are not voided, not rounded.
double lo_base_amount(const Record& o);
// The number of lines neither voided nor sent.
int64_t lo_unsent(const Record& o);

// The order view of a local order: a copy with copies of its lines; an open order gets
// `subtotal`, `discount`, `service` and `total` computed from its lines with its percents
// (a closed one keeps what it holds); every view carries `unsent` and `offline` = 1.
Record lo_view(const Record& o);

// The local copy of an open server order: every field of it, its lines copied, and `mine`
// true exactly when its `lock_term` is `term` (an empty lock is nobody's).
Record lo_kept(const Record& o, const std::string& term);

// The id of the first order in `orders` holding a line whose id, as text, is `item_id`.
std::optional<std::string> lo_order_of_line(const Record& orders, const std::string& item_id);

// Brings `orders` in line with the online floor `tables` (table rows, each with its open
// `order` or null): a copy whose table is on the floor but whose order the floor does not
// show is removed (closed, paid, merged or moved), and a copy of this terminal (`mine`) whose
// order another terminal has locked (`lock_term` set and not `term`) is no longer `mine`.
// Copies of tables the floor does not hold are left alone; `mine` is never turned on.
// Returns whether anything changed.
bool lo_sync_floor(Record& orders, const Records& tables, const std::string& term);

// The floor `rows` with the local copies `orders` laid over it, as new rows (the given ones
// stay as they are): a table with an open copy of this terminal shows that copy's view with
// `sum`; a table whose order is held here closed (paid or voided here) shows no order; any
// other order shown gets `ro`, true unless its copy here is this terminal's.
Records lo_overlay(const Records& rows, const Record& orders);

}  // namespace varokan::net
