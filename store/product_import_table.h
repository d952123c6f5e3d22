// The product import's reading of a workbook: which sheet is the product sheet and which
// the supplier-debt sheet, the product blocks of its sheets joined into one table of rows
// in the order of KEYS (a sheet title or a group-heading row standing for the category of
// its rows where the file has none), and the readers of a row's values.
//
// Pure functions on the sheets the reader gave; safe on any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/product_sheet.h"
#include "store/sheet_reader.h"

namespace varokan {

inline constexpr const char* IMPORT_EMPTY_FILE = "Fayl boşdur";
inline constexpr const char* IMPORT_NO_NAME_COLUMN =
    "\"Ad\" (və ya \"Наименование\") sütunu tapılmadı. Başlıq sətrində malın adı sütunu "
    "olmalıdır (ixrac etdiyiniz faylı nümunə kimi istifadə edin).";

struct ImportTable {
    // One row per product row of the file, each holding KEYS.size() values in KEYS order
    // (an empty value where the file has no such column or the row is too short).
    std::vector<SheetRow> rows;
    std::set<std::string> present;    // the keys some product sheet has a column for
    std::vector<SheetRow> debt_rows;  // the supplier-debt sheet's rows; empty without one

    // The value of field `key` in `row`; empty when the file has no such column.
    CellValue cell(const SheetRow& row, const std::string& key) const;
    // The 1-based number of rows[i] in row messages: the key row counts as row 1.
    static int row_number(size_t i) { return static_cast<int>(i) + 2; }
};

// The import's table of the workbook `sheets`. Raises ValidationError with
// IMPORT_EMPTY_FILE when there is no sheet or the first has no rows, and with
// IMPORT_NO_NAME_COLUMN when the first sheet has no name column in its first 20 rows.
ImportTable build_import_table(const std::vector<Sheet>& sheets);

// A cell as a number: ',' read as the decimal point and spaces dropped ("1 234,56" is
// 1234.56); `fallback` for an empty cell; none for anything else that is no finite
// number ("15%", "1.234,56", "inf", "nan", a truth value, a date).
std::optional<double> num(const CellValue& v, std::optional<double> fallback = 0.0);
// A cell as a yes/no flag: 1 for a yes-word ("bəli", "yes", "x", "✓", "1", ...) or the
// number 1 (whole or decimal, as legacy workbooks give every number), 0 for any other
// text, `fallback` for an empty cell, a zero or false.
std::optional<int> flag(const CellValue& v, std::optional<int> fallback);

}  // namespace varokan
