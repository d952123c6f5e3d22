// Two bills on one table. Terminals that opened the same table while the server was away
// each send their own opening when the link returns, and the later one finds the table
// taken. Both bills stay (each may hold lines, tickets or a payment of its own); the clash is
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

// Inside the transaction that has just written the bill `oid` (day number `number`) on
// table `table` (its record from `rs_tables`) for the acting staff member `who`: when the
// table holds another open bill, keeps one clash naming them all and returns its text;
// otherwise writes nothing and returns the empty text.
std::string note_table_clash(RestoranStore& store, const std::string& oid, const Record& table,
                             int64_t number, const Record& who);

}  // namespace varokan::restaurant
