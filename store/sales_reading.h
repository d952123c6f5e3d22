// Reading stored sales on a given connection: the sales history's list of sales with their
// lines and its summary figures. The store reads them on its own connection; a worker
// thread reads them on a read-only connection of its own to the same file, so that a long
// search over years of sales leaves the window thread free.
#pragma once

#include <string>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// The filters the sales history reads by (the keyword arguments of `query_sales` and
// `sales_stats`); a filter that is null or the empty text is not set.
struct SalesFilter {
    Record start, end, payment, status, username, q;
};

// The matching sales, newest first, at most `limit` of them (none or 0: all), each with its
// lines, as `query_sales` gives them.
Records read_sales(Database& db, const SalesFilter& f, const Record& limit = nullptr);
// The summary figures of the matching sales, as `sales_stats` gives them.
Record read_sales_stats(Database& db, const SalesFilter& f);

// Both reads of one history refresh, {"stats": figures, "sales": [...]}, on a read-only
// connection to the database file `path` that is opened and closed on the calling thread.
Record read_history_apart(const std::string& path, const SalesFilter& f, const Record& limit);

}  // namespace varokan
