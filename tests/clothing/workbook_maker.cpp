/*
 * Turns rows of variant cells into a one-sheet .xlsx file through libxlsxwriter, and throws if the
 * file cannot be written.
 */
#include "tests/clothing/workbook_maker.h"

#include <stdexcept>

#include <xlsxwriter.h>

namespace varokan::testing {

void write_workbook(const std::string& path, const std::vector<WorkbookRow>& rows) {
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // An empty cell matches neither branch, so nothing is written there but later cells
            // keep their column.
            const WorkbookCell& cell = rows[r][c];
            if (const auto* text = std::get_if<std::string>(&cell))
                worksheet_write_string(sheet, r, c, text->c_str(), nullptr);
            else if (const auto* number = std::get_if<double>(&cell))
                worksheet_write_number(sheet, r, c, *number, nullptr);
        }
    // The library builds the file only on closing, so this is where a bad path shows up.
    if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("workbook not written");
}

}  // namespace varokan::testing
