// Spreadsheet files of text cells for the import tests, written into a test's temporary
// folder: .xlsx with the spreadsheet writer.
#pragma once

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>

namespace varokan::testing {

using TextSheet = std::vector<std::vector<std::string>>;

inline void write_xlsx(const std::string& path, const TextSheet& rows) {
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                   rows[r][c].c_str(), nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

}  // namespace varokan::testing
