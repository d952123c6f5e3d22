// A return without a receipt (F9 at the till) is stored as an ordinary completed sale
// whose lines and amounts are negative; no flag or kind marks it. Its negative total is
// what tells it from a sale, in databases of every age, so every figure that counts sales
// and returns asks these two tests. Sales themselves never total below zero.
//
// Threads: the tests on any thread; `count_returns_of_stored_summary` on the thread that owns
// the connection given.
#pragma once

#include "store/record.h"

namespace varokan {

// SQL conditions on an unqualified `sales` row: a standing return without a receipt, and
// a standing sale (every other completed row).
inline constexpr const char* RECEIPTLESS_RETURN_SQL = "(status = 'completed' AND total < 0)";
inline constexpr const char* STANDING_SALE_SQL = "(status = 'completed' AND total >= 0)";

// True when the sale record (as the store reads it) is the record of a return: its total
// is below zero. A refunded return stays one; a receipt slip of a partial return is one.
inline bool is_return_record(const Record& sale) { return number_of(member(sale, "total")) < 0; }

class Database;

// Earlier versions stored a closed shift's summary with its returns without a receipt
// counted among the sales; today's summary carries `return_count`. Given a closed shift
// record whose decoded summary lacks that key, moves the returns that the shift held at
// its closing from the sale counts to the refund figures. The money figures were net
// already and stay. Reads only; nothing is written back.
void count_returns_of_stored_summary(Database& db, Record& shift);

}  // namespace varokan
