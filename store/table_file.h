// Reading a table file of any kind an invoice or a list may come in: a text table (.csv or
// .txt, in UTF-8, Windows-1251 or Windows-1254, cells split by ";", "," or the tab) or a
// workbook (.xlsx or .xls through the sheet reader, store/sheet_reader.h).
//
// Uses no store and no database; safe on any thread.
#pragma once

#include <string>
#include <vector>

#include "store/sheet_reader.h"

namespace varokan {

// The rows of the file at `path`, in file order; rows may differ in length.
// A text table: every line one row of text cells (an empty cell comes as empty, quoted
// cells may hold the delimiter, quotes doubled and line breaks). Its code page is the
// first of UTF-8 (a byte-order mark dropped) that reads the whole file; otherwise that of
// Windows-1251 and Windows-1254 whose letters make words of one script (Russian words of
// Cyrillic letters, Turkish words of Latin ones), Windows-1251 when both do equally well.
// The delimiter is the one of ";", "," and the tab that splits the lines of the first 4000
// characters most evenly.
// A workbook: the sheet with the most rows that hold a value (the first of equal ones);
// none gives no rows.
// Failures raise ValidationError with the user's text (a file that cannot be read, bytes
// no code page reads, no delimiter) or the sheet reader's own errors.
std::vector<SheetRow> read_table_file(const std::string& path);

// The text of a text table in UTF-8, its code page found as read_table_file says. Raises
// ValidationError when no code page reads it.
std::string table_text_utf8(const std::string& bytes);

// The rows of a text table already in UTF-8. Raises ValidationError when no delimiter is
// found.
std::vector<SheetRow> split_table_text(const std::string& text);

// Of `sheets`, the rows of the one with most rows holding a value (the first of equal
// ones); none for no sheets.
std::vector<SheetRow> fullest_sheet(std::vector<Sheet> sheets);

}  // namespace varokan
