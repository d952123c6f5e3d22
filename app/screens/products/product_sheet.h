// The product spreadsheet written from a product list: the sheet "Mallar" with the sixteen
// columns that the product import reads back (one styled title row, one product per row,
// sorted by category and then name) and the sheet "Qeyd" with the import notes.
//
// Pure file writing over a list it is given: safe on a worker thread.
#pragma once

#include <cstdint>
#include <string>

#include "store/record.h"

namespace varokan::app {

// The sixteen column titles, in column order.
const Texts& product_sheet_titles();

// Writes every product of `products` to a new .xlsx file at `path` through a temporary
// file renamed over it (a file there is replaced; on failure it stays as it was) and
// returns the number written. A target this user may not write throws std::system_error
// with std::errc::permission_denied; a failure of the spreadsheet writer a runtime_error.
int64_t write_product_sheet(const Records& products, const std::string& path);

}  // namespace varokan::app
