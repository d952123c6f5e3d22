// One report table on a sheet of a workbook: a styled header row, the data rows, columns of
// formulas made from the row number, an optional totals row of formulas, the column widths,
// the header frozen and an auto-filter over the header and the data.
//
// `ReportTable` takes the rows one at a time, so that a long list is written as it is read
// (with the book in its constant-memory mode nothing of the list stays in memory);
// `write_report_table` writes a whole list at once. The looks are those of the sales report
// workbook: a white bold Arial 10 title on green, centred and wrapped, in a row 30 points
// high; Arial 10 data with a thin grey bottom edge; a bold totals row on light grey.
//
// Threads: any thread, with its book.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"
#include "store/xlsx_writer.h"

namespace varokan {

// The looks every report table of a workbook shares.
struct ReportLooks {
    CellLook header;  // title cells
    CellLook data;    // data and row-formula cells
    CellLook totals;  // the totals row
};
const ReportLooks& report_looks();

// What a totals cell holds: the sum of its column's data rows, or a formula made from the
// first and last data rows and the totals row.
struct TotalCell {
    static TotalCell sum() { return TotalCell{}; }
    std::function<std::string(int first, int last, int total_row)> formula;  // empty: the sum
};

struct ReportTableLayout {
    Texts headers;                       // the titles, one per column
    std::map<int, std::string> formats;  // column (from 1) → number-format code
    std::vector<double> widths;          // of columns 1, 2, 3 ... in order
    std::map<int, std::function<std::string(int row)>> row_formulas;  // column → formula of a row
    std::map<int, TotalCell> totals;  // column → totals cell; empty: no totals row
    int first_row = 1;                // the sheet row of the header
};

class ReportTable {
  public:
    // Writes the header and the column widths.
    ReportTable(XlsxSheet& sheet, ReportTableLayout layout);
    // One data row: its values in column order (a number, a text, or null for an empty cell).
    // A text is a text cell even when it begins with "="; only row formulas compute.
    void add_row(const std::vector<Record>& values);
    // The totals row (when asked and there are rows), the frozen header and the filter; the
    // sheet rows of the first and the last data row (both the row under the header when
    // there is none).
    std::pair<int, int> finish();

  private:
    void write_cell(int row, int col, const Record* value,
                    const std::function<std::string(int)>* formula);
    XlsxSheet& sheet_;
    ReportTableLayout layout_;
    int row_;
};

std::pair<int, int> write_report_table(XlsxSheet& sheet, ReportTableLayout layout,
                                       const std::vector<std::vector<Record>>& rows);

}  // namespace varokan
