// The catalogue list's columns and how they fit a table narrower than their own widths: the
// numbers and the kind keep the width their widest text needs, the name and the category
// share what is left, and the kind column (named by the rail, the order of the rows and the
// editor as well) and the columns of dashes only give way first.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::restaurant {

// name, kind, cat, price, cost, stock, at their own widths.
app::ColumnDefs rsp_columns();

// The columns that give way, in this order, when the listed `rows` (cells in column order)
// do not fit: "kind", then each column whose every cell is "—".
Texts rsp_idle_columns(const std::vector<app::TableRow>& rows);

// The texts that decide the width of a column other than the name: its heading and, of the
// listed rows' cells, the distinct ones of the greatest lengths (a few per column), by
// column id.
std::map<std::string, Texts> rsp_widest_texts(const std::vector<app::TableRow>& rows);

struct RspColumnPlan {
    Texts shown;                       // in column order
    std::map<std::string, int> width;  // of the shown columns
};

// The columns in a table `table` pixels wide. All at their own widths when those fit. Else
// each column other than the name at `need` (the width its widest text needs, never above
// its own), leaving out the `idle` ones in their order while the name would keep less than
// 150; then the category gives up to half of what it needs (never below 80) for the name,
// which takes the rest (at least 110).
RspColumnPlan rsp_fit_columns(const std::map<std::string, int>& need, const Texts& idle, int table);

}  // namespace varokan::restaurant
