// The parts of the list tables that need no window: column definitions and rows, the
// column layout store's reading and writing, the column fitting arithmetic, type-ahead
// matching, and the spreadsheet and CSV writers of the table export.
//
// The window side (app/table_*.cpp) calls these and turns their answers into Tk calls, so
// that each rule is tested here without a display.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// One column of a table as a screen defines it: the Treeview column id (also the key of
// its remembered width), the heading, the width in pixels at scale 1, the declared anchor
// ("w", "center" or "e") and whether the column takes up extra width.
struct ColumnDef {
    std::string id;
    std::string heading;
    int width = 100;
    std::string anchor = "w";
    bool stretch = false;
};
using ColumnDefs = std::vector<ColumnDef>;

// One row of a fill: its item id, its cells in definition order (texts or numbers) and
// its tag names.
struct TableRow {
    std::string iid;
    Record values = Record::array();
    Texts tags;
};

// One row of an export: one cell per exported column, a text or a number.
using Cells = std::vector<Record>;

// ---- column layout store ----

// The column ids in definition order.
Texts column_ids(const ColumnDefs& columns);
// The key a table is remembered under: "<mode>:<id>,<id>,...".
std::string column_key(const std::string& mode, const ColumnDefs& columns);
// The key of the table's remembered order.
std::string order_key(const std::string& table_key);
// The usable remembered widths of a widths entry: members naming a column of the table
// whose value is a number within 20..2000, cut to its whole part. Anything else (a value
// that is not an object, foreign ids, texts, booleans, numbers out of range) is left out.
std::map<std::string, int> usable_widths(const Record& entry, const ColumnDefs& columns);
// The display order from a stored order entry: the stored ids the table has (each once,
// foreign items dropped), with every id the entry lacks put back at its definition place
// (or at the end when the list is shorter).
Texts order_from_entry(const Record& entry, const ColumnDefs& columns);
// The displayed columns when a screen shows `show`: the ids of `order` that are shown, in
// that order, then the shown ids `order` lacks, in their given order. An empty `order`
// gives `show` as it is.
Texts display_columns(const Texts& order, const Texts& show);
// A width in screen pixels as it is remembered at scale 1: divided by the scale and
// rounded to the nearest whole number, an exact half to the even one.
int remembered_width(int screen_px, double scale);
// The order after moving column `src` onto `tgt` among the displayed columns `shown`:
// after `tgt` when `src` stood to its left, before it otherwise. `order` is the full user
// order (hidden columns included). None when nothing moves.
std::optional<Texts> moved_order(const Texts& order, const Texts& shown, const std::string& src,
                                 const std::string& tgt);
// The cell anchor of a column: "w" only for a declared "w" that stretches or whose id is
// "n" or "#"; every other column is centred.
std::string cell_anchor(const ColumnDef& column);

// The layout file's object; a missing, unreadable or damaged file (bytes that are not
// UTF-8, a byte-order mark, text that is not JSON, a top level that is not an object)
// reads as an empty object. Never throws.
Record read_layout_file(const std::string& path);
// Writes `map` as one JSON line (non-ASCII as itself) to `path` through "<path>.tmp" in the
// same folder, renamed over it in one step. False on any failure; the old file then stays
// as it was and no temporary file is left.
bool write_layout_file(const std::string& path, const Record& map);

// ---- fitting columns into the table's width ----

struct ColumnFit {
    std::string id;
    int width = 0;
    std::optional<int> minwidth;  // set for the fixed columns only
};
// How the columns fit a table `table_width` pixels wide at scale `s`: the fixed columns
// shrink in proportion (never below 62 % of their scaled width) so that each stretching
// column keeps 150 × s, which then share what is left (at least 110 × s each). None when
// the usable width (table width − 4) is below 200.
std::optional<std::vector<ColumnFit>> fit_columns(const ColumnDefs& columns, int table_width,
                                                  double s);

// ---- type-ahead ----

// A price, quantity or code: after removing every "." and "," and the blanks at both
// ends, a non-empty run of digits.
bool bare_number(const std::string& text);
// Whether a row's first four values hold `word` (case and Azerbaijani letter forms do
// not matter); bare numbers never match.
bool row_matches(const Texts& values, const std::string& word);
// Whether a key's text is one printable character run (no control characters).
bool printable_text(const std::string& ch);

// A barcode scanner types each character of a code less than this many seconds after the
// one before; a person, however practised, does not. Keys typed slower are typing.
constexpr double SCANNER_KEY_GAP = 0.05;

// ---- export ----

// The file-name word of a screen's exported table ("cedvel" for screens without one).
std::string export_word(const std::string& view);
// A heading without its sort and filter marks (" ▼", " ▲", " ✕").
std::string plain_heading(std::string text);
// A table's cell text as it is exported: a plain decimal number (at most 11 whole digits,
// no leading zero) becomes a number; everything else, codes and barcodes included, stays
// text.
Record export_cell(const std::string& text);
// Spreadsheet column width of a header: max(12, min(40, characters + 6)).
int xlsx_column_width(const std::string& header);
// A text a spreadsheet would read as a formula ("=", "+", "-" or "@" first) gets a
// leading "'" so that it is shown as text; plain numbers such as "-5" stay as they are.
std::string guard_formula(const std::string& text);
// One CSV field: guarded, and quoted (quotes doubled) when it holds ";", a quote, CR or LF.
std::string csv_field(const Record& cell);
// The whole CSV file: byte-order mark, ";" between fields, CR LF after every line; a line
// whose only field is empty is written as "".
std::string csv_text(const Texts& headers, const std::vector<Cells>& rows);
// A text with every line break as CR LF.
std::string crlf_text(const std::string& text);

// Writes `bytes` to `path` through a temporary file in the same folder renamed over it;
// on failure nothing is left behind and the old file stays. Throws std::system_error
// (permission refused: std::errc::permission_denied).
void write_file_replacing(const std::string& path, const std::string& bytes);
// Writes a workbook of one sheet: bold header row, then the rows (texts as text cells,
// numbers as number cells, never formulas), column widths from the headers; through a
// temporary file renamed over `path`. Throws std::system_error for a refused or failed
// file, std::runtime_error for a failure of the spreadsheet writer.
void write_xlsx(const std::string& path, const Texts& headers, const std::vector<Cells>& rows);
// Has `write` make the file at the temporary path it is given (in the folder of `path`),
// then renames it over `path`; when `write` throws, nothing is left behind and the old
// file stays. A target this user may not write is refused first (std::system_error).
void write_through_temp(const std::string& path, const std::function<void(const std::string&)>& write);
// Today's local date as yyyymmdd, for default file names.
std::string today_digits();

}  // namespace varokan::app
