// The rows and the four summary figures of the restaurant's stock list: every product of
// the stocked kinds (ready goods, raw materials, semi-finished products), found by the
// search, with its quantity, minimum, purchase price, value and status word.
//
// Pure functions over a product list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::restaurant {

// A segment of the stocked-kind filters (the stock list, the receiving picker) and the
// kinds it shows: "Hamısı" with every stocked kind, then each stocked kind alone under its
// plural title, in RS_STOCKED order.
struct RsStockSegment {
    std::string title;
    Texts kinds;
};
const std::vector<RsStockSegment>& rs_stock_segments();
Texts rs_stock_titles();
// The kinds of the segment `title`; every stocked kind for a title that is not one.
Texts rs_segment_kinds(const std::string& title);
// The plural title of a stocked kind key; "Hamısı" for none or a key that is not stocked.
std::string rs_segment_title(const std::optional<std::string>& kind);

// The list's columns: name, category, quantity, minimum, average cost, value, status.
app::ColumnDefs rs_stock_columns();

struct RsStockList {
    std::vector<app::TableRow> rows;
    double total = 0.0;  // the value of the listed stock; negative stock adds nothing
    int64_t low = 0;     // listed products at or under their minimum, stock above 0
    int64_t out = 0;     // listed products at 0 or below
};

// The listed products of `list`: those of `kind` (a key of RS_STOCKED; none: all of them),
// kept when `q` (trimmed, lower case) is empty, finds the name through nmatch or occurs in
// the lower-cased category; sorted by lower-cased category, then name, in code-point order.
RsStockList rs_stock_rows(const Records& list, const std::optional<std::string>& kind,
                          const std::string& q);

}  // namespace varokan::restaurant
