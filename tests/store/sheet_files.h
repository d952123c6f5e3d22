// Spreadsheet files of text cells for the import tests, written into a test's temporary
// folder: .xlsx with the spreadsheet writer, .xls with python3's xlwt; and the same cells
// as the reader gives them.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <xlsxwriter.h>

#include "store/record.h"
#include "store/sheet_reader.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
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

// A workbook of named sheets, in this order; empty cells are left unwritten.
inline void write_xlsx_sheets(const std::string& path,
                              const std::vector<std::pair<std::string, TextSheet>>& sheets) {
    lxw_workbook* book = workbook_new(path.c_str());
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    worksheet_write_string(sheet, static_cast<lxw_row_t>(r),
                                           static_cast<lxw_col_t>(c), rows[r][c].c_str(), nullptr);
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A python with xlwt, or "" when there is none (the system's python carries it where a
// python of the user's own does not).
inline std::string xlwt_python() {
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(python) + " -c 'import xlwt' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return "";
}

// Writes the .xls workbook `path` by running `body` (python statements with `wb` an
// xlwt.Workbook) from the script `script`; gives `path`, or "" when no python has xlwt.
inline std::string write_xls(const std::string& script, const std::string& path,
                             const std::string& body) {
    const std::string python = xlwt_python();
    if (python.empty()) return "";
    std::ofstream(script) << "import datetime, xlwt\nwb = xlwt.Workbook(encoding='utf-8')\n"
                          << body << "\nwb.save(" << '"' << path << '"' << ")\n";
    EXPECT_EQ(std::system((python + " " + script).c_str()), 0);
    return path;
}

// `utf8` in the code page `to` ("CP1251", "CP1254"), as older programs write text tables.
inline std::string code_page_bytes(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size(), out_left = out.size();
    char* o = out.data();
    const size_t r = iconv(cd, &in, &in_left, &o, &out_left);
    iconv_close(cd);
    EXPECT_NE(r, static_cast<size_t>(-1)) << utf8;
    out.resize(out.size() - out_left);
    return out;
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

// A cell from a test value: a text, a whole number, a decimal or nothing.
inline CellValue value_cell(const Record& v) {
    CellValue c;
    if (v.is_string()) {
        c.kind = CellValue::Kind::Text;
        c.text = v.get<std::string>();
    } else if (v.is_number_integer()) {
        c.kind = CellValue::Kind::Integer;
        c.integer = v.get<int64_t>();
    } else if (v.is_number()) {
        c.kind = CellValue::Kind::Decimal;
        c.number = v.get<double>();
    }
    return c;
}

// Rows of such cells.
inline std::vector<SheetRow> value_rows(const std::vector<std::vector<Record>>& rows) {
    std::vector<SheetRow> out;
    for (const auto& row : rows) {
        SheetRow r;
        for (const Record& v : row) r.push_back(value_cell(v));
        out.push_back(r);
    }
    return out;
}

}  // namespace varokan::testing
