// Report tables written through the workbook writer and read back from the file: the
// header's look and height, data cells with their formats, row formulas, the totals row,
// widths, the frozen header and the filter, the rows streamed in the constant-memory mode.
#include "store/report_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/store/store_fixture.h"
#include "tests/store/xlsx_readback.h"

namespace varokan::testing {
namespace {

// Each test works in a folder of its own, named from the process id and the test name, so that
// runs side by side do not share files. written() carries the whole round trip: it makes a book
// with one sheet, passes layout and rows to write_report_table, closes the book and opens the
// saved file for reading. The path is the same for each call, so a test that writes two tables has
// to take what it needs from the first before it writes the second.
class ReportTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("report_table_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / "t.xlsx").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes one table on a sheet "T" and reads the file back.
    XlsxReadback written(const ReportTableLayout& layout,
                         const std::vector<std::vector<Record>>& rows,
                         std::pair<int, int>* range = nullptr, bool constant = false) {
        XlsxBook book(path, XlsxBook::Options{constant, dir.string()});
        XlsxSheet sheet = book.add_sheet("T");
        const auto got = write_report_table(sheet, layout, rows);
        if (range) *range = got;
        // The reader opens the same path, so the book has to be closed before it.
        book.close();
        return XlsxReadback(path);
    }
    std::filesystem::path dir;
    std::string path;
};

TEST(ColumnLetters, CountLikeTheSpreadsheet) {
    // There is no letter for zero, so the count carries after Z: 26 is Z and 27 is AA. In the same
    // way 702, which is 26 * 26 + 26, is ZZ and 703 needs a third letter. The cases sit on both
    // sides of these steps.
    const std::pair<int, const char*> cases[] = {{1, "A"},   {8, "H"},   {26, "Z"},   {27, "AA"},
                                                 {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [n, letters] : cases) EXPECT_EQ(column_letter(n), letters) << n;
}

// Three rows with a sum under column B: data in rows 2 to 4, "CƏMİ" and =SUM(B2:B4) in row 5.
TEST_F(ReportTableTest, HeaderRowsFormulasAndTotals) {
    ReportTableLayout layout;
    layout.headers = {"Məhsul", "Gəlir", "Mənfəət"};
    layout.formats = {{2, "#,##0.00"}, {3, "#,##0.00"}};
    layout.widths = {28, 14};
    // The callback gets the sheet row, not the index of the data row, so the first data row asks
    // for 2 and gives =B2*0.25.
    layout.row_formulas = {{3, [](int r) { return "=B" + std::to_string(r) + "*0.25"; }}};
    // A total's callback gets the first data row, the last data row and the totals row, here 2, 4
    // and 5. The second total uses all three, so a mix-up of their order would show in the text of
    // C5.
    layout.totals = {{2, TotalCell::sum()}, {3, TotalCell{[](int first, int last, int tr) {
                                                 return "=C" + std::to_string(tr) + "/ROWS(A" +
                                                        std::to_string(first) + ":A" +
                                                        std::to_string(last) + ")";
                                             }}}};
    std::pair<int, int> range;
    const XlsxReadback book =
        written(layout, {{"Süd", 10.5, 99}, {"=1+1", 4}, {Record(), 2}}, &range);
    // The range handed back covers the data alone: neither the header in row 1 nor the totals in
    // row 5.
    EXPECT_EQ(range, std::make_pair(2, 4));
    const auto cells = book.cells("T");

    const ReadLook& head = cells.at("A1").look;
    EXPECT_EQ(cells.at("A1").value, "Məhsul");
    EXPECT_EQ(head.font, "Arial");
    EXPECT_EQ(head.size, 10);
    EXPECT_TRUE(head.bold);
    EXPECT_EQ(head.color, "FFFFFF");
    EXPECT_EQ(head.fill, "10B981");
    EXPECT_EQ(head.halign, "center");
    EXPECT_EQ(head.valign, "center");
    EXPECT_TRUE(head.wrap);
    EXPECT_EQ(head.bottom_style, "") << "no border on the header";
    EXPECT_EQ(book.row_height("T", 1), 30.0);

    const ReadCell& b2 = cells.at("B2");
    EXPECT_EQ(b2.value, "10.5");
    // A number must be stored as a number and not as text, because SUM in a spreadsheet skips text
    // cells in its range.
    EXPECT_FALSE(b2.text);
    EXPECT_EQ(b2.look.num_format, "#,##0.00");
    EXPECT_EQ(b2.look.bottom_style, "thin");
    EXPECT_EQ(b2.look.bottom_color, "CBD5E1");
    EXPECT_EQ(cells.at("A2").look.num_format, "")
        << "a column without a format keeps the general one";
    EXPECT_FALSE(cells.at("A2").look.bold);
    // Formulas come back from the file without their leading equals sign, which is why the
    // expected texts here lack the one the layout gives.
    EXPECT_EQ(cells.at("C2").formula, "B2*0.25")
        << "the row formula takes the place of the value 99";
    EXPECT_TRUE(cells.at("A3").text);
    EXPECT_EQ(cells.at("A3").value, "=1+1") << "a text that looks like a formula stays a text";
    EXPECT_EQ(cells.at("A3").formula, "");
    // ASSERT ends the test here when the cell is missing, before the next line looks it up.
    ASSERT_TRUE(cells.count("A4")) << "an empty value is an empty cell that keeps its look";
    EXPECT_EQ(cells.at("A4").look.bottom_style, "thin");

    EXPECT_EQ(cells.at("A5").value, "CƏMİ");
    EXPECT_EQ(cells.at("B5").formula, "SUM(B2:B4)");
    EXPECT_EQ(cells.at("B5").look.num_format, "#,##0.00");
    EXPECT_EQ(cells.at("C5").formula, "C5/ROWS(A2:A4)");
    for (const char* c : {"A5", "B5", "C5"}) {
        EXPECT_TRUE(cells.at(c).look.bold) << c;
        EXPECT_EQ(cells.at(c).look.fill, "E2E8F0") << c;
        EXPECT_EQ(cells.at(c).look.bottom_style, "") << c;
    }
    // The filter covers the header and the data rows 2 to 4. With row 5 inside it, sorting or
    // filtering the list could move or hide the totals.
    EXPECT_EQ(book.autofilter("T"), "A1:C4") << "the totals row stays out of the filter";
    EXPECT_EQ(book.frozen_at("T"), "A2");
    EXPECT_EQ(book.column_width("T", 1), 28.0);
    EXPECT_EQ(book.column_width("T", 2), 14.0);
    // The layout gives two widths for three columns, so none is set for the third.
    EXPECT_FALSE(book.column_width("T", 3)) << "fewer widths than columns";
}

TEST_F(ReportTableTest, NoRowsNoTotalsNoFilter) {
    ReportTableLayout layout;
    layout.headers = {"Gün", "Satış"};
    layout.widths = {12};
    // A total is asked for on purpose, to show that without data rows no totals row is written: a
    // sum over no rows would have no valid range.
    layout.totals = {{2, TotalCell::sum()}};
    std::pair<int, int> range;
    const XlsxReadback book = written(layout, {}, &range);
    // With no rows both ends are the first row below the header, so the pair alone does not tell a
    // caller that the table is empty.
    EXPECT_EQ(range, std::make_pair(2, 2));
    const auto cells = book.cells("T");
    EXPECT_EQ(cells.size(), 2u) << "the header alone";
    EXPECT_EQ(book.row_height("T", 1), 30.0);
    EXPECT_EQ(book.frozen_at("T"), "A2");
    EXPECT_EQ(book.autofilter("T"), "");
    EXPECT_EQ(book.column_width("T", 1), 12.0);
}

// A header lower down, a total that replaces the label, rows shorter and longer than the header.
TEST_F(ReportTableTest, HeaderLowerDownAndRaggedRows) {
    ReportTableLayout layout;
    layout.headers = {"Kassir", "Çek"};
    // With the header in row 3 the two data rows are 4 and 5 and the totals land in row 6; the
    // formulas, the frozen rows and the filter all have to move along.
    layout.first_row = 3;
    layout.totals = {{1, TotalCell{[](int, int, int) { return "=\"Cəmi kassir\""; }}},
                     {2, TotalCell::sum()}};
    // The first row has one value more than the two headers and the second has one fewer.
    const XlsxReadback book = written(layout, {{"Aysel", 3, "artıq"}, {"Leyla"}});
    const auto cells = book.cells("T");
    EXPECT_EQ(cells.at("A3").value, "Kassir");
    EXPECT_EQ(cells.at("A6").formula, "\"Cəmi kassir\"")
        << "the total of column 1 in place of the label";
    EXPECT_EQ(cells.at("B6").formula, "SUM(B4:B5)");
    EXPECT_EQ(cells.at("C4").value, "artıq") << "a cell past the header is still written";
    EXPECT_EQ(cells.at("C4").look.bottom_style, "thin");
    // A value that is left out differs from a null one: here no cell exists at all, while a null,
    // as in A4 of the totals test, gives an empty cell with a border.
    EXPECT_FALSE(cells.count("B5")) << "a short row leaves its other cells alone";
    EXPECT_FALSE(cells.count("C6")) << "the totals row spans the header only";
    EXPECT_EQ(book.frozen_at("T"), "A4") << "the rows above the header are frozen with it";
    // The filter is as wide as the header, so the extra cell C4 stays outside it.
    EXPECT_EQ(book.autofilter("T"), "A3:B5");
}

// The same long table written in memory and streamed gives the same cells.
TEST_F(ReportTableTest, StreamedRowsEqualTheRowsInMemory) {
    ReportTableLayout layout;
    layout.headers = {"Çek", "Məbləğ", "Kassir"};
    layout.formats = {{2, "#,##0.00"}};
    layout.totals = {{2, TotalCell::sum()}};
    std::vector<std::vector<Record>> rows;
    // 3000 rows fill sheet rows 2 to 3001, which puts the totals in 3002. Every seventh row, from
    // the first on, has a null cashier, so empty cells are streamed too.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({"Ç-" + std::to_string(i), i * 0.5, i % 7 ? Record("Aysel") : Record()});
    // The cells are copied out here because the next call writes to the same path.
    const auto kept = written(layout, rows, nullptr, false).cells("T");
    std::pair<int, int> range;
    const XlsxReadback streamed_book = written(layout, rows, &range, true);
    const auto streamed = streamed_book.cells("T");
    EXPECT_EQ(range, std::make_pair(2, 3001));
    // The equal count catches a lost or added cell anywhere in the table; the loop below then
    // compares values, formulas and formats at chosen places only.
    ASSERT_EQ(streamed.size(), kept.size());
    // The samples are the first data row, one in the middle, the last one and the totals row.
    // B1500, for example, comes from i = 1498 and holds 749.
    for (const char* c : {"A2", "B1500", "C3001", "B3002", "A3002"}) {
        EXPECT_EQ(streamed.at(c).value, kept.at(c).value) << c;
        EXPECT_EQ(streamed.at(c).formula, kept.at(c).formula) << c;
        EXPECT_EQ(streamed.at(c).look.num_format, kept.at(c).look.num_format) << c;
    }
    EXPECT_EQ(streamed.at("B3002").formula, "SUM(B2:B3001)");
    EXPECT_EQ(streamed_book.autofilter("T"), "A1:C3001");
    EXPECT_EQ(streamed_book.frozen_at("T"), "A2");
}

}  // namespace
}  // namespace varokan::testing
