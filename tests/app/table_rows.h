// The rows of a list table as a window test reads them: each row's cells, in display order.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"

namespace varokan::testing {

// None for no table.
inline std::vector<std::vector<std::string>> table_cells(app::ListTable* t) {
    std::vector<std::vector<std::string>> out;
    if (!t) return out;
    for (const std::string& iid : t->items()) out.push_back(t->values(iid));
    return out;
}

}  // namespace varokan::testing
