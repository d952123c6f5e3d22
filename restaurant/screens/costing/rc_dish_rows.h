// The rules of the costing screen's dish list that need no window: which dishes and
// semi-finished products a filter and a search text keep and in what order, the row of one
// of them with its cost, food cost and colour tag, and the count line under the list.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::restaurant {

// The list filters, in the order the filter control shows them.
extern const Texts RC_FILTERS;

// The products of `owners` (the dishes and semi-finished products, in store order) that
// `filter` and the search text `q` (trimmed, lower case) keep: found by name or by a part
// of the category; "Reseptsiz" keeps those not in `has` (the ids with recipe lines).
// Dishes come first, then by category and name in lower case, compared by code point;
// equal ones keep the store's order.
Records rc_listed(const Records& owners, const std::unordered_set<std::string>& has,
                  const std::string& filter, const std::string& q);

// The list row of `p`: its id; name (a semi-finished product's marked), cost as money
// ("—" for 0), food cost rounded half to even ("—" without price or cost, "yox" without a
// recipe); tagged "off" without a recipe, else "red" above `target` + 10 and "amber"
// above `target`, judged on the unrounded food cost.
app::TableRow rc_dish_row(const Record& p, bool has_recipe, double target);

// "<N> məhsul", and "  ·  <M> yeməyin resepti yoxdur" when M dishes have no recipe.
std::string rc_count_line(size_t listed, int64_t dishes_without);

}  // namespace varokan::restaurant
