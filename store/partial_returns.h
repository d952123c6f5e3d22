// What a partial return gave back. The store records a partial return as the refund of the
// whole sale and a new completed sale of the goods the customer keeps, and names that new
// sale at the end of the refunded sale's reason (" → yeni çek " and its id in upper case).
// Every figure of returns (the X and Z reports, the shift card, the sales history and the
// documents journal) counts a refunded sale once, for its total less that kept sale's, so
// that it shows what went back to the customer; turnover and cash count the kept sale as
// the sale it is.
//
// Threads: the text forms on any thread; the reads on the thread that owns the connection given
// (the store's: the window thread).
#pragma once

#include <string>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// The words before the new sale's id in a refunded sale's reason, and what stands between
// the reason given and them.
inline constexpr const char* KEPT_SALE_MARK = "yeni çek ";
inline constexpr const char* KEPT_SALE_SEPARATOR = " → ";

// A refunded sale's reason naming the kept sale `kept_id`: the reason, " → ", the mark and the
// id in upper case.
std::string reason_with_kept_sale(const std::string& reason, const std::string& kept_id);

// The id (as written, upper case) that the partial return appended: the run of Latin
// letters, digits and hyphens after the last KEPT_SALE_SEPARATOR and KEPT_SALE_MARK; "" when
// the reason has none. Words of the reason typed before it are never read as an id. Every
// reader of a kept sale (the returns figures, the sales history, the returned quantities)
// reads it here.
std::string kept_sale_named(const std::string& refund_reason);

// The kept sale of the refunded sale `sale` (a record with its `refund_reason`), read from
// `db`; none when its reason names no sale or the named sale is gone.
Record kept_sale_of(Database& db, const Record& sale);

// What went back of the refunded sale `sale`: its total less its kept sale's, rounded to 2.
double returned_amount(Database& db, const Record& sale);

// The kept sales' figures, summed over the refunded sales that `where` picks out (an SQL
// WHERE clause on an unqualified `sales` row, " WHERE ..." or empty, with its values).
struct KeptShare {
    double total = 0, cash = 0, card = 0, credit = 0;
};
KeptShare kept_share(Database& db, const std::string& where, const Params& params);

}  // namespace varokan
