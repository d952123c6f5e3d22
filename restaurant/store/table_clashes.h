// Two bills on one table. Terminals that opened the same table while the server was away
// each send their own opening when the link returns, and the later one finds the table
// taken (or held by a bill paid since), or the earlier one's payment finds a bill opened
// there while it was open. Both bills stay (each may hold lines, tickets or a payment of its own); the clash is
// kept for the manager in the list of terminal clashes (`rs_pay_clashes`) and in the audit
// log, so that the two bills are joined or settled on purpose and neither goes unseen.
#pragma once

#include <cstdint>
#include <string>

#include "store/record.h"

namespace varokan::restaurant {

class RestoranStore;

// The kind of such a clash in `rs_pay_clashes`, and its audit action.
inline constexpr const char* TABLE_CLASH = "Front office: stolda iki hesab";

// Inside the transaction that has just written the bill `oid` (day number `number`, opened
// at `opened_at`) on table `table` (its record from `rs_tables`) for the acting staff member
// `who`: when the table holds another open bill, or one that was open at `opened_at` and has
// been paid since, keeps one clash naming them all and returns its text; otherwise writes
// nothing and returns the empty text.
std::string note_table_clash(RestoranStore& store, const std::string& oid, const Record& table,
                             int64_t number, const std::string& opened_at, const Record& who);

// Inside the transaction of a payment a terminal took offline, which has just closed `bill`
// (its record as read before) at `closed_at`, for the acting staff member `who`: another
// terminal's bill opened on the same table while this one was open may have reached the
// server first, when this one's opening found the table free. When such a bill exists and
// no table clash names either bill yet, keeps one clash and returns its text; otherwise
// writes nothing and returns the empty text.
std::string note_bill_opened_meanwhile(RestoranStore& store, const Record& bill,
                                       const std::string& closed_at, const Record& who);

}  // namespace varokan::restaurant
