// The sales report workbook of a period, built over a small shop and read back from the
// bytes the store returns, cell by cell: the sheets in order, the summary, the formulas of
// the list sheets, their formats, frozen headers and filters, and every sale of the period.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_bytes.h"
#include "tests/store/report_shop.h"
#include "tests/store/xlsx_readback.h"

namespace varokan::testing {
namespace {

// The three sections of a number format serve positive, negative and zero values in turn. A zero
// therefore shows as a dash, while the cell still holds 0 and takes part in formulas.
constexpr const char* WB_MONEY = "#,##0.00 \"₼\";-#,##0.00 \"₼\";\"-\"";
// Only the display is rounded: a weighed quantity of 1.5 keeps its value in the cell, as the goods
// sheet test checks.
constexpr const char* WB_INT = "#,##0;-#,##0;\"-\"";
// The percent sign multiplies by 100 for display, so the formulas under this format give plain
// ratios: 0.25 shows as 25.0%.
constexpr const char* WB_PCT = "0.0%;-0.0%;\"-\"";

// The workbook's own temporary folders left in the system's temporary folder (the test's own).
int book_folders_left() {
    int n = 0;
    // The iterator does not descend, so only entries lying directly in the temporary folder are
    // counted.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (e.path().filename().string().starts_with("varokan_book_")) ++n;
    return n;
}

// Holds a small shop whose sales all fall in March 2026 and takes the workbook the way a caller
// gets it. SetUp fills the tables, book() exports a period through the store, writes the returned
// bytes to a file and reads that file back. The tests then compare cells with figures worked out
// by hand from the three sales, so a change to a sale in SetUp changes expected values in several
// tests.
class ReportWorkbookTest : public ReportShopTest {
  protected:
    void SetUp() override {
        // The base has to run first: it opens the store that the product and the sales below are
        // written to.
        ReportShopTest::SetUp();
        tmp.emplace(dir.path() / "tmp");
        // The product's cost of 1.5 differs on purpose from the 1.0 stored on the line of the
        // first sale. The summary expects 2 × 1.0 = 2, so it is the cost on the line that counts;
        // the product's own would give 3.
        milk = add_product_with(*store, product("Süd", 2.0, "Süd məhsulları"), Record{{"cost", 1.5}, {"stock", 7}});
        // Two sales on the 2nd, one by Aysel at 09:15 and one by weight without a cashier at 13:40
        // whose subtotal was not stored; a sale refunded on the 3rd.
        sold("a1b2c3000001", "2026-03-02T09:15:00", 10, {{milk, "Süd", 5, 2, Record(10.0), Record(1.0)}},
             {{"subtotal", 11}, {"discount", 1}, {"cashier", "Aysel"}, {"payment_method", "Nağd"}});
        // This line has no product and no cost, and its name looks like a formula. It drives the
        // cases of missing stock, zero cost and text that must not be evaluated.
        sold("a1b2c3000002", "2026-03-02T13:40:00", 3, {{"", "=SUM(A1)", 2, 1.5, Record(3.0), Record()}},
             {{"subtotal", 0}, {"payment_method", "Kart"}});
        // The same product stands on two lines, to show that the goods text of a sale lists lines
        // and does not merge them.
        sold("a1b2c3000003", "2026-03-03T10:00:00", 4, {{milk, "Süd", 2, 2}, {milk, "Süd", 2, 0.25}},
             {{"cashier", "Aysel"}});
        // The refund changes the status and keeps the row, so the sale leaves the turnover but is
        // still found by the refund figures and the list of sales.
        refund("a1b2c3000003", "2026-03-03T12:00:00");
    }
    // The workbook of a period, saved as a caller would and read back.
    XlsxReadback book(const std::string& start, const std::string& end, const std::string& label = "") {
        const Bytes bytes = store->export_report_xlsx(start, end, label);
        const std::string path = dir.file("hesabat.xlsx");
        write_file_atomic(path, bytes.data);
        return XlsxReadback(path);
    }
    std::string milk;
    // An optional, because the folder is made in SetUp. As a member of this class it is destroyed
    // before the inherited dir it lies in.
    std::optional<OwnTempFolder> tmp;
};

TEST_F(ReportWorkbookTest, SheetsInOrderAndTheSummaryWithItsFormulas) {
    // Taken before the export, so that folders already there do not count against it.
    const int folders_before = book_folders_left();
    const XlsxReadback wb = book("2026-03-01T00:00:00", "2026-04-01T00:00:00");
    EXPECT_EQ(book_folders_left(), folders_before) << "the private folder goes with the call";
    // Comparing whole vectors checks the names, their number and their order at once.
    EXPECT_EQ(wb.sheets(), (std::vector<std::string>{"Xülasə", "Günlər", "Məhsullar", "Kateqoriyalar",
                                                     "Firmalar", "Kassirlər", "Satıcılar", "Saatlar",
                                                     "Satışlar"}));
    const auto c = wb.cells("Xülasə");
    EXPECT_EQ(c.at("A1").value, "Varokan — Satış hesabatı");
    EXPECT_EQ(c.at("A1").look.size, 14);
    EXPECT_TRUE(c.at("A1").look.bold);
    EXPECT_EQ(c.at("A2").value, "Dövr: 01.03.2026 — 31.03.2026") << "the last day is one second before the end";
    EXPECT_EQ(c.at("A2").look.color, "64748B");
    // The time of creation comes from the fake clock set by ReportShopTest, not from the machine.
    EXPECT_EQ(c.at("A3").value, "Yaradılıb: 20.03.2026 10:00");
    EXPECT_EQ(c.at("A1").look.bottom_style, "") << "the title rows have no border";

    // (cell, value or formula, number format, bold)
    const struct {
        const char* cell;
        const char* value;
        const char* formula;
        const char* format;
        bool bold;
    } rows[] = {
        {"B5", "2", "", WB_INT, false},           // two sales still completed
        {"B9", "13", "", WB_MONEY, true},         // Dövriyyə
        {"B10", "2", "", WB_MONEY, false},        // 2 × 1.0; the line without a cost or product counts 0
        {"B11", "", "B9-B10", WB_MONEY, true},    // Mənfəət
        {"B12", "", "IFERROR(B11/B9,0)", WB_PCT, false},
        {"B13", "", "IFERROR(B11/B10,0)", WB_PCT, false},
        {"B16", "1", "", WB_INT, false},
        {"B17", "4", "", WB_MONEY, false},
    };
    // The turnover in B9 is 10 + 3 = 13. The refunded 4 is not part of it and appears in B17, with
    // its count of one in B16.
    for (const auto& r : rows) {
        const ReadCell& cell = c.at(r.cell);
        // An empty expected value marks a formula cell, where the formula text is compared and no
        // result. Other values are compared as numbers, so the way the file spells a number does
        // not matter.
        if (*r.value) EXPECT_EQ(std::stod(cell.value), std::stod(r.value)) << r.cell;
        // Checked for the plain cells as well: an empty expected text means that the figure was
        // written as a number and not as a formula.
        EXPECT_EQ(cell.formula, r.formula) << r.cell;
        EXPECT_EQ(cell.look.num_format, r.format) << r.cell;
        EXPECT_EQ(cell.look.bold, r.bold) << r.cell;
        EXPECT_EQ(cell.look.bottom_color, "CBD5E1") << r.cell;
    }
    EXPECT_EQ(c.at("A9").value, "Dövriyyə");
    EXPECT_TRUE(c.at("A9").look.bold);
    EXPECT_EQ(c.at("A17").value, "Qaytarma məbləği");
    EXPECT_TRUE(c.at("A19").value.starts_with("Qeyd: yalnız tamamlanmış satışlar sayılır"));
    EXPECT_TRUE(c.at("A19").look.italic);
    EXPECT_EQ(c.at("A19").look.size, 9);
    EXPECT_EQ(wb.column_width("Xülasə", 1), 26.0);
    EXPECT_EQ(wb.column_width("Xülasə", 2), 18.0);
    EXPECT_EQ(wb.frozen_at("Xülasə"), "");
    EXPECT_EQ(wb.autofilter("Xülasə"), "");
}

TEST_F(ReportWorkbookTest, ListSheetsCarryRowFormulasSharesAndTotals) {
    const XlsxReadback wb = book("2026-03-01", "2026-04-01", "Mart");
    EXPECT_EQ(wb.cells("Xülasə").at("A2").value, "Dövr: Mart") << "a label is shown unchanged";

    const auto days = wb.cells("Günlər");
    // Date cells hold a count of days, so the next day is one more. No sale was made on 1 March,
    // yet the day has its row.
    EXPECT_EQ(days.at("A2").value, "46082") << "2026-03-01 as a date value";
    EXPECT_EQ(days.at("A3").value, "46083");
    EXPECT_EQ(days.at("A2").look.num_format, "dd.mm.yyyy");
    EXPECT_EQ(days.at("F2").formula, "C2-D2");
    // The quotient is wrapped because a day without cost would divide by zero; such a day shows 0
    // instead of an error.
    EXPECT_EQ(days.at("H2").formula, "IFERROR(F2/D2,0)");
    EXPECT_EQ(wb.frozen_at("Günlər"), "A2");

    // Two goods: the milk and the weighed line without a product; the totals row is 4.
    const auto goods = wb.cells("Məhsullar");
    std::string milk_row, line_row;
    // The test does not rely on the order of the two goods: the conditional picks which of the two
    // strings receives the row number. If neither row were the milk, milk_row would stay empty and
    // the next line would stop the test.
    for (const char* r : {"2", "3"}) (goods.at(std::string("A") + r).value == "Süd" ? milk_row : line_row) = r;
    ASSERT_FALSE(milk_row.empty());
    ASSERT_FALSE(line_row.empty());
    EXPECT_TRUE(goods.at("A" + line_row).text) << "a name beginning with = stays a text";
    EXPECT_EQ(goods.at("A" + line_row).value, "=SUM(A1)");
    EXPECT_EQ(goods.at("C" + line_row).value, "1.5");
    EXPECT_EQ(goods.at("C" + line_row).look.num_format, WB_INT);
    // The dollar sign pins the divisor to the totals row, so each good is measured against the
    // whole: row 2 divides D2 by D4. The row number depends on how many goods there are.
    EXPECT_EQ(goods.at("I2").formula, "IFERROR(D2/D$4,0)");
    EXPECT_EQ(goods.at("G4").formula, "IFERROR(F4/D4,0)");
    EXPECT_EQ(goods.at("I4").formula, "SUM(I2:I3)");
    EXPECT_EQ(goods.at("C4").formula, "SUM(C2:C3)");
    EXPECT_EQ(goods.at("B4").formula, "") << "no sum of the categories";
    EXPECT_EQ(goods.at("J" + line_row).value, "0") << "nothing received for a line without a product";
    // The 7 given in SetUp is unchanged, since the test sales are written straight into the tables
    // and take nothing from stock.
    EXPECT_EQ(goods.at("K" + milk_row).value, "7");
    // Empty rather than 0, so that an unknown stock is not read as sold out; the received quantity
    // in J is a true 0.
    EXPECT_EQ(goods.at("K" + line_row).value, "") << "no stock for a line without a product";
    EXPECT_EQ(wb.autofilter("Məhsullar"), "A1:K3");

    const auto cats = wb.cells("Kateqoriyalar");
    EXPECT_EQ(cats.at("H2").formula, "IFERROR(C2/C$4,0)") << "the milk's category and Digər";
    EXPECT_EQ(cats.at("E4").formula, "SUM(E2:E3)");

    // Aysel and the sale without a cashier: the totals row 4 sums every column but the first.
    const auto cashiers = wb.cells("Kassirlər");
    EXPECT_EQ(cashiers.at("A4").value, "CƏMİ");
    for (const char* col : {"B", "C", "D", "E", "F", "G"})
        EXPECT_EQ(cashiers.at(std::string(col) + "4").formula, std::string("SUM(") + col + "2:" + col + "3)") << col;
    // One data row in row 2 moves the totals up to row 3.
    EXPECT_EQ(wb.cells("Satıcılar").at("A3").value, "CƏMİ") << "one seller row: all without a seller";

    const auto hours = wb.cells("Saatlar");
    EXPECT_EQ(hours.at("A2").value, "09:00");
    EXPECT_TRUE(hours.at("A2").text);
    // Row 6 is the fifth hour counted from 09:00, so the hours between the first and the last sale
    // have rows even when nothing was sold, such as 12:00.
    EXPECT_EQ(hours.at("A6").value, "13:00");
}

TEST_F(ReportWorkbookTest, EverySaleOldestFirstWithItsGoods) {
    // Recorded last but the oldest of the period (a queued sale of an offline till), and one
    // of the next month, which stays out.
    sold("a1b2c3000004", "2026-03-01T08:00:00", 1.5, {}, {{"subtotal", Record()}, {"discount", Record()}});
    // Recorded exactly at the end bound, which does not belong to the period.
    sold("a1b2c3000005", "2026-04-01T00:00:00", 9);
    const XlsxReadback wb = book("2026-03-01", "2026-04-01");
    const auto s = wb.cells("Satışlar");
    // (row, receipt, cashier, payment, subtotal, discount, total, status, goods)
    const struct {
        const char* row;
        const char* id;
        const char* cashier;
        const char* payment;
        double subtotal, discount, total;
        const char* status;
        const char* goods;
    } sales[] = {
        {"2", "A1B2C3000004", "", "", 1.5, 0, 1.5, "Tamamlanıb", ""},
        {"3", "A1B2C3000001", "Aysel", "Nağd", 11, 1, 10, "Tamamlanıb", "Süd ×2.0"},
        {"4", "A1B2C3000002", "", "Kart", 3, 0, 3, "Tamamlanıb", "=SUM(A1) ×1.5"},
        {"5", "A1B2C3000003", "Aysel", "", 4, 0, 4, "Qaytarılıb", "Süd ×2.0, Süd ×0.25"},
    };
    // Where the subtotal is null, as in row 2, or 0, as in row 4, the sheet shows the total in its
    // place: 1.5 and 3. A null discount shows as 0. The rows follow the time of sale and not the
    // order of insertion, so the sale added last comes first.
    for (const auto& r : sales) {
        const std::string row = r.row;
        EXPECT_EQ(s.at("B" + row).value, r.id) << row;
        EXPECT_EQ(s.at("C" + row).value, r.cashier) << row;
        EXPECT_EQ(s.at("D" + row).value, r.payment) << row;
        EXPECT_DOUBLE_EQ(std::stod(s.at("E" + row).value), r.subtotal) << row;
        EXPECT_DOUBLE_EQ(std::stod(s.at("F" + row).value), r.discount) << row;
        EXPECT_DOUBLE_EQ(std::stod(s.at("G" + row).value), r.total) << row;
        EXPECT_EQ(s.at("G" + row).look.num_format, WB_MONEY) << row;
        // Unlike the turnover, this list keeps the refunded sale, with its full total and a status
        // of its own.
        EXPECT_EQ(s.at("H" + row).value, r.status) << row;
        EXPECT_EQ(s.at("I" + row).value, r.goods) << row;
        // Goods that begin with an equals sign must be stored as text, or the spreadsheet would
        // evaluate them as a formula.
        if (*r.goods) EXPECT_TRUE(s.at("I" + row).text) << row;
    }
    // 2026-03-02 09:15 as a date-time value.
    EXPECT_NEAR(std::stod(s.at("A3").value), 46083 + (9 * 60 + 15) / 1440.0, 1e-9);
    // The time is the fraction of the day after the whole number: 09:15 is 555 of 1440 minutes,
    // about 0.385. Without this format the cell would show a bare number.
    EXPECT_EQ(s.at("A3").look.num_format, "dd.mm.yyyy hh:mm");
    // The four sales fill rows 2 to 5, so a totals row or a fifth sale would show up in row 6.
    EXPECT_FALSE(s.count("A6")) << "no totals row, nothing of the next month";
    EXPECT_EQ(wb.frozen_at("Satışlar"), "A2");
    EXPECT_EQ(wb.autofilter("Satışlar"), "A1:I5");
    EXPECT_EQ(wb.column_width("Satışlar", 9), 60.0);
}

TEST_F(ReportWorkbookTest, APeriodWithoutSalesHasHeadersAndZeroes) {
    const XlsxReadback wb = book("2026-05-01", "2026-06-01");
    const auto c = wb.cells("Xülasə");
    EXPECT_EQ(c.at("A2").value, "Dövr: 01.05.2026 — 31.05.2026");
    EXPECT_EQ(std::stod(c.at("B9").value), 0);
    EXPECT_EQ(c.at("B12").formula, "IFERROR(B11/B9,0)");
    // The 31 days of May take rows 2 to 32. This sheet is built from the calendar, while the
    // sheets below have rows only for what was sold.
    EXPECT_TRUE(wb.cells("Günlər").count("A32")) << "the days of May, each with its zeroes";
    for (const char* sheet : {"Məhsullar", "Kateqoriyalar", "Firmalar", "Kassirlər", "Satıcılar",
                              "Saatlar", "Satışlar"}) {
        // Cutting off the single column letter leaves the row number, so any cell below the header
        // fails the comparison: A2 gives 2. This holds while no sheet here reaches column AA.
        for (const auto& [name, cell] : wb.cells(sheet)) EXPECT_EQ(name.substr(1), "1") << sheet << " " << name;
        EXPECT_EQ(wb.autofilter(sheet), "") << sheet;
        EXPECT_EQ(wb.frozen_at(sheet), "A2") << sheet;
    }
}

TEST_F(ReportWorkbookTest, ABadPeriodIsRefusedAndLeavesNothing) {
    // The exception must not leave a folder behind; the count is the same whether none was made or
    // one was removed again.
    const int folders_before = book_folders_left();
    EXPECT_THROW(store->export_report_xlsx("mart", "2026-04-01", ""), ValidationError);
    EXPECT_EQ(book_folders_left(), folders_before);
}

}  // namespace
}  // namespace varokan::testing
