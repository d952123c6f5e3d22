// Writing .xlsx workbooks: the one place that calls libxlsxwriter. A workbook `XlsxBook` is
// made at a path and gets sheets `XlsxSheet`; cells are addressed by row and column number
// from 1 and take a number, a text (always a text cell, never computed), a formula or
// nothing, each with a look `CellLook` (font, fill, bottom border, alignment, number format),
// of which the book makes one format per distinct look. Row heights, column widths, frozen
// panes and the auto-filter range are set on the sheet. `close` saves the file.
//
// In the constant-memory mode a sheet's rows go to disk one by one as they are finished:
// cells must then be written row by row, top to bottom (a cell of a row above the current
// one is lost), and the memory stays small whatever the number of rows.
//
// Threads: any thread; a book and its sheets belong to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "store/record.h"

namespace varokan {

// A failure of the writer (a cell out of the sheet, a file that cannot be written ...).
class XlsxWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How a cell looks. Colours are RGB (0x10B981); a field left at its default keeps the
// spreadsheet's own (Calibri 11, no fill, no border, general format).
struct CellLook {
    std::string font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    std::optional<uint32_t> color;
    std::optional<uint32_t> fill;  // a solid pattern fill
    std::optional<uint32_t> bottom_thin;  // a thin bottom edge of this colour
    bool center = false;   // horizontally
    bool vcenter = false;  // vertically
    bool wrap = false;
    std::string num_format;  // a number-format code such as "#,##0.00"; empty: general
};

// The spreadsheet's letters of column `col` (from 1): 1 → A, 26 → Z, 27 → AA.
std::string column_letter(int col);

class XlsxBook;

// One sheet of a book; valid while its book lives.
class XlsxSheet {
  public:
    // A number, a text, or nothing (an empty cell that still carries its look). Any other
    // value (true/false, a list) is written as its text.
    void write(int row, int col, const Record& value, const CellLook& look = {});
    void write_formula(int row, int col, const std::string& formula, const CellLook& look = {});
    void set_row_height(int row, double points);
    void set_column_width(int col, double width);
    // Everything above `row` and left of `col` stays in view.
    void freeze_at(int row, int col);
    void autofilter(int first_row, int first_col, int last_row, int last_col);

  private:
    friend class XlsxBook;
    XlsxSheet(XlsxBook& book, void* sheet) : book_(&book), sheet_(sheet) {}
    XlsxBook* book_;
    void* sheet_;
};

class XlsxBook {
  public:
    struct Options {
        bool constant_memory = false;
        std::string temp_dir;  // where the constant-memory mode keeps its row files; empty: the system's
    };
    // Starts the workbook that `close` writes at `path`.
    explicit XlsxBook(const std::string& path);
    XlsxBook(const std::string& path, const Options& options);
    // A book not closed is dropped: whatever was written at its path is not to be used.
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    // A new sheet at the end, titled `title` (empty: Sheet1, Sheet2 ...).
    XlsxSheet add_sheet(const std::string& title = "");
    // Saves the file; a failure of any earlier write or of the save is thrown here too.
    void close();

  private:
    friend class XlsxSheet;
    struct Impl;
    void* format_of(const CellLook& look);
    void check(int err, const char* what);
    std::unique_ptr<Impl> impl_;
};

}  // namespace varokan
