// Report periods and sales net of later refunds: what every period report of the store
// shares. A period is a start (included) and an end (excluded), local date-times that the
// reports compare as text with the stored times. Sums follow one of two counting rules:
//   - net of later refunds (`net_sums`, `net_by_day`): a sale counts on the day it was
//     recorded; a receipt refunded on a later day also counts negatively on its refund day;
//     a receipt refunded on its own day counts nowhere;
//   - by current status (`ITEMS`): only sales still completed, by their creation time.
// A return without a receipt is a completed sale with negative lines under both rules.
//
// The column lists are SQL text written in this program's code, never a caller's input:
// these functions are internal and no LAN client reaches them.
//
// Threads: the thread that owns the connection given (the store's: the window thread).
// Nothing is cached; a database error reaches the caller.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// A period as the two texts every report query binds: start included, end excluded.
struct ReportBounds {
    std::string start, end;
    Params params() const { return {start, end}; }
};

// The bounds of the period from `start` to `end`, each a date-time in the store's own form
// ("YYYY-MM-DDTHH:MM:SS", optionally with a fraction) or a day alone ("YYYY-MM-DD", which
// stands for its 00:00). Anything else is refused with a ValidationError.
ReportBounds report_bounds(const Record& start, const Record& end);

// SQL fragments spliced into the report queries, over the aliases s (sales), i (sale_items)
// and p (products).
namespace report_sql {
// A line's revenue: its net amount after discounts, else price times quantity.
inline constexpr const char* REV = "COALESCE(i.net, i.price * i.quantity)";
// A line's cost: the unit cost stored at the sale, else the product's cost now, else 0,
// times the quantity (negative for returned lines).
inline constexpr const char* COST = "COALESCE(i.cost, p.cost, 0) * i.quantity";
// A line's category: its product's while that is active, else that of an active product
// with the line's barcode, else with the line's name, else its archived product's, else
// "Digər".
extern const char* const CAT;
// One row per sale line with its sale and, while it exists, its product.
inline constexpr const char* ITEMS_SRC =
    "FROM sale_items i JOIN sales s ON s.id = i.sale_id LEFT JOIN products p ON p.id = "
    "i.product_id";
// The lines of the completed sales recorded within the bounds (two parameters).
inline constexpr const char* ITEMS =
    "FROM sale_items i JOIN sales s ON s.id = i.sale_id LEFT JOIN products p ON p.id = i.product_id"
    " WHERE s.status = 'completed' AND s.created_at >= ? AND s.created_at < ?";
// A later refund: a refunded sale with a refund time on another day than its sale day.
inline constexpr const char* LATER =
    "(s.status = 'refunded' AND substr(COALESCE(s.refunded_at, ''), 1, 10) != '' AND "
    "substr(s.refunded_at, 1, 10) != substr(s.created_at, 1, 10))";
}  // namespace report_sql

// Sums of `cols` (aggregate expressions such as "SUM(s.total)") over the period, net of
// later refunds: the sales recorded in it that are completed or refunded later, less the
// later refunds whose refund time lies in it. With `items` the expressions run over the
// sale lines (ITEMS_SRC) instead of the sales alone. One value per expression, an empty sum
// counting 0, rounded to 4 decimals. Two queries, whatever the number of expressions.
std::vector<double> net_sums(Database& db, const std::vector<std::string>& cols,
                             const ReportBounds& a, bool items = false);

// The same per day ("YYYY-MM-DD"): each sale counted on its sale day, each later refund
// subtracted on its refund day (a refund day without sales gets 0 less its refunds). The
// values are not rounded. Two grouped queries.
using DaySums = std::map<std::string, std::vector<double>>;
DaySums net_by_day(Database& db, const std::vector<std::string>& cols, const ReportBounds& a,
                   bool items = false);

}  // namespace varokan
