// The product spreadsheet's columns as the import finds them: the text forms of a cell,
// the normalised titles, the alias table of every field in Azerbaijani, Russian and
// English, and the search for the header row among a sheet's first rows.
//
// Pure functions on cell values; safe on any thread.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/sheet_reader.h"

namespace varokan {

// The titles of the export's sixteen columns, in column order.
extern const std::vector<std::string> PRODUCT_XLSX_COLS;

// The field keys of the import, in the order of the alias table; the unified rows of an
// import hold their values in this order.
extern const std::vector<std::string> KEYS;
// Each key with its aliases (already normalised), in order: the order decides ties.
extern const std::vector<std::pair<std::string, std::vector<std::string>>> ALIASES;
// Fragments that mark a category column when no category alias matched (compared in the
// Latin-folded form).
extern const std::vector<std::string> CAT_PARTS;
// Prefixes of the titles spreadsheet programs give new sheets ("Sheet1", "Лист1").
extern const std::vector<std::string> GENERIC;

// The cell as the import reads it: "" for an empty cell, a whole number's digits, a
// decimal number in its shortest form that reads back to it, always with a fraction or an
// exponent ("1.0", "0.5", "1e+20"), "True"/"False", a date-time "YYYY-MM-DD HH:MM:SS".
std::string cell_text(const CellValue& v);
// Whether the cell is empty, the number 0 or false: such a cell counts as no text.
bool cell_blank(const CellValue& v);

// A title or value for comparison: blank cells give "", others their text trimmed, in
// Unicode lower case with the dot a capital "İ" leaves over its "i" dropped (so "VAHİD" is
// "vahid"), colons removed and whitespace runs made one space.
std::string norm(const CellValue& v);
std::string norm(const std::string& text);
// `norm`, then the Azerbaijani letters ə ö ü ğ ı ş ç spelt e o u g i s c.
std::string lat(const CellValue& v);
std::string lat(const std::string& text);

// Field key -> 0-based column within one sheet's rows.
using ColumnMap = std::map<std::string, size_t>;

struct HeaderResult {
    std::optional<size_t> row;  // the header row's index; none when no row names a column
    ColumnMap columns;          // holds "name" whenever a header was found
};

// The first of the sheet's first 20 rows that maps a name column, with its column map:
// aliases matched exactly in table order (the leftmost of equal titles, a taken column
// passed on to the key's next alias), then a category column by fragment when the name
// matched and no category did. Never fails.
HeaderResult find_header(const std::vector<SheetRow>& rows);

// Whether a sheet title is one a spreadsheet program gives by itself.
bool generic_title(const std::string& title);

}  // namespace varokan
