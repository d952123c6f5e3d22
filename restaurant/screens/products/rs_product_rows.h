// The rules of the restaurant catalogue's list that need no window: which products a
// search and the rail's filters list and in what order, the table row of a product, the
// count line under the table, a kind key read back from its title, and the record a new
// product starts from.
#pragma once

#include <optional>
#include <string>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::restaurant {

// The products of `candidates` (in store order) of the kind `kind` (any kind when none)
// that the search text `q` (already trimmed and lower-cased) finds by name, category or
// any barcode, and whose category is exactly `cat` when one is chosen; ordered by kind
// (dish, goods, raw, semi), then category and name regardless of case, equal ones kept in
// store order.
Records rsp_rows(const Records& candidates, const std::optional<std::string>& kind, const std::string& q,
                 const std::optional<std::string>& cat);

// A product's table row: id; name, kind title, category, price (sellable kinds), cost
// (when not zero), stock with its unit (stocked kinds); tagged "red" at or below its
// minimum stock, else "off" when a sellable product is hidden from the menu.
app::TableRow rsp_row(const Record& p);

// Whether the product is sold in the front office but hidden from its menu.
bool rsp_hidden(const Record& p);

// "<N> məhsul", and "  ·  <H>-i menyuda gizlidir" when H listed products are hidden.
std::string rsp_count_line(const Records& rows);

// The kind key of a kind's title or group title; "dish" for any other text.
std::string kind_key(const std::string& title);

// The record a new product starts from: the rail's kind (dish when none) and category,
// the kind's first unit, shown in the menu, made at the bar for ready goods, else in the
// kitchen.
Record rsp_preset(const std::optional<std::string>& kind, const std::optional<std::string>& cat);

}  // namespace varokan::restaurant
