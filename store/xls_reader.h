// The legacy .xls workbook reader (BIFF files, as older programs and 1C export them).
//
// Threads: any thread; each read keeps its own state.
#pragma once

#include <string>
#include <vector>

#include "store/sheet_reader.h"

namespace varokan {

// The worksheets of the .xls workbook at `path`, read all at once. Every row runs to the
// sheet's column count (one past the last column holding a value anywhere in the sheet) and
// the rows end with the last one holding a value; numbers and dates come as decimals (a
// date as its serial day count), the empty text as empty. A file that is no legacy workbook
// raises std::runtime_error with an Azerbaijani text.
std::vector<Sheet> read_xls_sheets(const std::string& path);

}  // namespace varokan
