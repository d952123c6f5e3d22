// Spreadsheet files of text cells for the import tests, written into a test's temporary
// folder: .xlsx with the spreadsheet writer; and the same cells as the reader gives them.
#pragma once

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "store/sheet_reader.h"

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

// The rows of `rows` as the sheet reader gives them: a text cell each, "" an empty one.
inline std::vector<SheetRow> text_sheet_rows(const TextSheet& rows) {
    std::vector<SheetRow> out;
    for (const auto& row : rows) {
        SheetRow r;
        for (const std::string& t : row)
            r.push_back(t.empty() ? CellValue{} : CellValue{CellValue::Kind::Text, t});
        out.push_back(r);
    }
    return out;
}

}  // namespace varokan::testing
