// The one reader of spreadsheet files: an .xlsx package (read as a stream of cell values,
// with a damaged package repaired in a temporary copy) or a legacy .xls workbook, chosen by
// the file's name alone. Every spreadsheet import of the program reads its file here.
//
// Uses no store and no database; reads may run side by side on any thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace varokan {

// The value of one cell.
struct CellValue {
    enum class Kind { Empty, Text, Integer, Decimal, Truth, DateTime, Time, Duration };
    Kind kind = Kind::Empty;
    std::string text;     // Text: as stored, not trimmed; DateTime "2024-01-01T09:30:00",
                          // Time "09:30:00" (to the second)
    int64_t integer = 0;  // Integer; Truth as 1 or 0
    double number = 0;    // Decimal; Duration in days; DateTime/Time as the serial value

    bool empty() const { return kind == Kind::Empty; }
    // The cell as a person reads it: the text as stored, a number in plain decimal form
    // with the shortest digits that read back to it (12, 12.5, 0.1; never an exponent, no
    // trailing zeros, so a decimal 12.0 gives "12"), "True"/"False", the ISO date-time or
    // time, a duration as hours "36:00:00"; "" for an empty cell.
    std::string as_text() const;
};

using SheetRow = std::vector<CellValue>;

struct Sheet {
    std::string name;
    std::vector<SheetRow> rows;  // rows[k] is row k+1; rows[k][j] is column j+1
};

// A spreadsheet reader this build lacks; its text tells the user what to do instead.
class ComponentMissing : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The sheets of the workbook at `path`, in tab order. A path whose name ends in ".xls" (in
// any letter case) is read as a legacy workbook, every other one as an .xlsx package.
// Failures raise ValidationError with the user's text (a package still damaged after six
// repairs, or a missing part no repair restores), ComponentMissing, or the reader's own
// error (std::runtime_error, an Azerbaijani text) for a file that is missing, no workbook
// at all or damaged inside. A repaired copy made on the way is always deleted.
std::vector<Sheet> _read_sheets(const std::string& path);

// A copy of the .xlsx package `src` in the temp folder ("vr_xlsx_<random>.xlsx", created
// exclusively) holding every entry of `src` and, last, the entry `missing` (leading "/"
// removed) restored: from an entry stored under another letter case, else as an empty
// shared-string table or stylesheet. Deletes `reuse` once the copy is written. Returns the
// copy's path; raises ValidationError naming the part when no rule restores it (nothing
// written), or the archive's error, leaving `reuse` in place.
std::string _xlsx_repair(const std::string& src, const std::string& missing,
                         const std::string& reuse = "");

}  // namespace varokan
