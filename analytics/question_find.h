// Finding the supplier, customer or product a question names, among candidate (id, name)
// rows: the longest name key that begins at a word of the question, else the first row whose
// first significant word begins a question word. Legal forms and case endings do not matter.
//
// Threads: `_find` is a pure function, any thread; the row readers query the store's
// connection on its thread (the window thread).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/smart_reports/smart_helpers.h"

namespace varokan {
class DataStore;
}

namespace varokan::analytics {

using smart::NamedParty;

// The rows names are looked for in: the active suppliers (a query), and the store's product
// list in memory without archived goods, in list order. Database errors pass to the caller.
std::vector<NamedParty> active_suppliers(DataStore& st);
std::vector<NamedParty> product_rows(DataStore& st);

// The row the question `q` names, or none. `min_len` is the shortest name key that may match
// as a whole name. Of equal scores the earlier row keeps the place.
std::optional<NamedParty> _find(const std::vector<NamedParty>& rows, const std::string& q,
                                size_t min_len = 3);

}  // namespace varokan::analytics
