// The texts and rows of the goods archive, without a window: the question that names the
// goods about to be archived, the line after archiving, the rows and the count line of the
// archive window for a search, and the report of a restore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// At most this many goods are named in the archiving question; the rest are counted.
constexpr size_t ARCHIVE_PREVIEW = 8;
// At most this many refused goods are listed after a restore.
constexpr size_t RESTORE_REFUSALS_SHOWN = 10;

// The yes/no question before archiving `chosen` (in selection order): their count, up to
// ARCHIVE_PREVIEW names and the count of the others, and what archiving means.
std::string archive_question(const Records& chosen);
// The product screen's line after the store archived `n` goods.
std::string archive_done_line(int64_t n);

// The archive window's columns.
const ColumnDefs& archive_columns();
// The archive window's search: the typed text trimmed and in lower case.
std::string archive_query(const std::string& typed);
// Whether `product` shows for `query`: every product for an empty one, else a product
// whose name `nmatch` finds or whose barcode holds the query (letters in either case).
bool archive_shows(const Record& product, const std::string& query);
// One table row of an archived product: id, name, category, barcode ("—" none), sale
// price and stock with its unit.
TableRow archive_row(const Record& product);
// The count line under the table: the goods shown and, while searching, of how many.
std::string archive_count_line(size_t shown, size_t all, bool searching);
// The information after a restore: the goods brought back and the first refusals.
std::string restore_report(int64_t restored, const Texts& refusals);

}  // namespace varokan::app
