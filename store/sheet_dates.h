// Spreadsheet dates: which number formats show a date, a time or elapsed time, and the
// conversion between a cell's serial day count and ISO text in either date system of a
// workbook (the 1900 system with its fictitious 29 February 1900, or the 1904 system).
//
// Threads: any thread; pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/sheet_reader.h"

namespace varokan {

enum class NumberFormatKind { Plain, Date, Elapsed };

// The kind of a built-in number format by its id (14 is a short date, 46 "[h]:mm:ss"...).
NumberFormatKind builtin_format_kind(int id);
// The kind of a format code: a date when its first section uses day, month, year, hour,
// minute or second codes outside quoted text, escapes and bracketed parts; elapsed time when
// it holds [h], [m] or [s] (any repetition). "General", "0.00", "[Red]#,##0" are plain.
NumberFormatKind format_code_kind(std::string_view code);

// The cell a number gives under a date or elapsed-time format: a duration in days under an
// elapsed format; else a time of day for 0 <= serial < 1; else a date-time, or the text
// "#VALUE!" when the serial lies outside the dates a workbook can show (up to 9999-12-31).
CellValue serial_cell(double serial, NumberFormatKind kind, bool date1904);

// The serial day count of an ISO date, date-time ("2024-01-01T10:30:00", a space also
// separates) or time of day ("10:30:00"); nothing for text of another form.
std::optional<double> iso_serial(std::string_view iso, bool date1904);

}  // namespace varokan
