// The sale-lines join of the analyses' queries over a span of sale times.
#pragma once

namespace varokan::analytics {

// The same rows as the shared sale-lines join (sale lines `i`, their sale `s`, products `p`),
// with the sales read first: the planner otherwise walks every sale line in product order
// to save the grouping's sort and looks up each line's sale (seconds over 600,000 lines),
// where the sales' time index gives the window's few lines directly.
inline constexpr const char* SALES_FIRST =
    "sales s CROSS JOIN sale_items i ON i.sale_id = s.id LEFT JOIN products p ON p.id = "
    "i.product_id";

}  // namespace varokan::analytics
