/*
 * Checks the way from the sheet's lines to the preview: names are brought to one form, repeated
 * lines are merged, each line is matched to a product, and the result is written as table rows and
 * a summary. The normalised name is what both merging and matching compare, so a change to it
 * moves both. Finding the row above the first line, the header facts and the supplier to propose
 * are checked beside these. The cases work on values built in memory, without a window or a
 * database.
 */
#include "app/screens/receiving/invoice_import/invoice_preview.h"

#include <gtest/gtest.h>

#include "tests/app/screens/receiving/invoice_import/invoice_cells.h"

#include <memory>

namespace varokan::app {
namespace {

using namespace invoice_cells;

// The sale price, series and expiry stay unset, so a case that needs them sets them afterwards.
InvoiceRow line(const std::string& name, double qty, double cost, double sum, const std::string& barcode = "") {
    InvoiceRow r;
    r.name = name;
    r.qty = qty;
    r.cost = cost;
    r.sum = sum;
    r.barcode = barcode;
    return r;
}

// The first two products have the same name once case and blanks are evened out, which lets a case
// tell barcode and name matches apart. The third has a code of five digits, too short to be looked
// up.
ProductList catalogue() {
    return std::make_shared<const Records>(Records{
        Record{{"id", "p1"}, {"name", "Süd  Atena 1L"}, {"barcode", "4760001000011"}},
        Record{{"id", "p2"}, {"name", "süd atena 1l"}, {"barcode", "4760001000028"}},
        Record{{"id", "p3"}, {"name", "Çörək"}, {"barcode", "12345"}},
    });
}

TEST(InvoiceNames, AreLowerCasedWithOneBlankBetweenWords) {
    // The no-break space and the tab count as blanks. The capital İ becomes an i followed by a
    // combining dot, so the result is not the plain letter i.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  ŞƏKƏR   1 KQ ", "şəkər 1 kq"}, {"Süd\u00a0Atena\t1L", "süd atena 1l"}, {"", ""}, {"İÇKİ", "i̇çki̇"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(inv_norm(in), out) << in;
    EXPECT_EQ(inv_norm(Record(nullptr)), "");
    // A number 0 is treated as no name, like null, while other numbers are written as text.
    EXPECT_EQ(inv_norm(Record(0)), "");
    EXPECT_EQ(inv_norm(Record(12.5)), "12.5");
}

TEST(InvoiceMerging, AddsRepeatedLinesAndKeepsDifferentOnesApart) {
    // The series is trimmed before it is compared, so " A1 " and "A1" are one series and "B1" is
    // another.
    InvoiceRow series_a = line("Un", 1, 2, 2);
    series_a.series = " A1 ";
    InvoiceRow series_a2 = line("Un", 1, 2, 2);
    series_a2.series = "A1";
    InvoiceRow series_b = line("Un", 1, 2, 2);
    series_b.series = "B1";
    InvoiceRow with_zero_sale = line("Yağ", 1, 5, 5);
    with_zero_sale.sale = 0.0;
    // Four of the milk lines join: the quantities 2 + 1.25 + 3 + 1 give 7.25 and the amounts 3 +
    // 1.88 + 4.5 + 1.5 give 10.88. The amounts are added as the file states them, not worked out
    // again from quantity and cost.
    const MergedLines m = merge_invoice_lines({
        line("Süd Atena", 2, 1.5, 3), line("SÜD  atena ", 1.25, 1.5, 1.88), line("Süd Atena", 3, 1.5, 4.5),
        line("Süd Atena", 1, 1.50004, 1.5),  // the same to 4 decimals
        line("Süd Atena", 1, 1.5004, 1.5),   // differs at the fourth
        line("Süd Atena", 1, 1.5, 1.5, "4760001000011"),  // another barcode
        series_a, series_a2, series_b, line("Yağ", 2, 5, 10), with_zero_sale,
    });
    ASSERT_EQ(m.rows.size(), 6u);
    EXPECT_EQ(m.rows[0].name, "Süd Atena");  // as the first line writes it
    EXPECT_DOUBLE_EQ(m.rows[0].qty, 7.25);
    EXPECT_DOUBLE_EQ(m.rows[0].sum, 10.88);
    EXPECT_DOUBLE_EQ(m.rows[1].cost, 1.5004);
    EXPECT_EQ(m.rows[2].barcode, "4760001000011");
    EXPECT_DOUBLE_EQ(m.rows[3].qty, 2);  // series " A1 " and "A1"
    EXPECT_EQ(m.rows[4].series, "B1");
    EXPECT_DOUBLE_EQ(m.rows[5].qty, 3);  // no sale and a sale of 0
    // Eleven lines went in and six rows came out: three joined the first milk line, one the A1
    // series and one the last product.
    EXPECT_EQ(m.absorbed, 5u);
}

TEST(InvoiceLinesHeader, StartsAtTheFirstRowHoldingANumberWithoutATitleRow) {
    // The number first appears in row 2, so row 1 stands in for the title row, as lines are read
    // from the row after it.
    const std::vector<SheetRow> titled{{text("Qaimə")}, {text("Firma")}, {text("Un"), decimal(2)}};
    const std::vector<SheetRow> numbers_first{{text("Un"), decimal(2)}};
    const std::vector<SheetRow> all_text{{text("Ad")}, {text("Un"), text("2")}};
    const InvoiceColumnMap named{{"name", 0}};
    EXPECT_EQ(lines_header(titled, std::nullopt, named), 1);
    // The very first row holds a number, so the header is -1 and reading starts at row 0.
    EXPECT_EQ(lines_header(numbers_first, std::nullopt, named), -1);
    // The "2" here is a text cell and does not count as a number; with no number at all the header
    // falls back to row 0.
    EXPECT_EQ(lines_header(all_text, std::nullopt, named), 0);
    // Without a name column there are no lines to find, so no header is given.
    EXPECT_EQ(lines_header(titled, std::nullopt, {{"qty", 1}}), std::nullopt);
    // A title row that is already known is returned as it is, even 7 for a sheet of three rows.
    EXPECT_EQ(lines_header(titled, 7, named), 7);
}

TEST(InvoiceMatching, BarcodeFirstThenTheFirstProductOfTheName) {
    // Both indexes are built from the same list, so the product found by code and the one found by
    // name can be compared.
    const ProductList list = catalogue();
    const ProductCodes codes(list);
    const NameIndex names(list);
    struct Case {
        InvoiceRow it;
        std::string id, how;
    };
    // An empty id and an empty "how" mean no match. The last case finds p3 by its name only: its
    // code is in the catalogue, yet five digits are not looked up, as the line "Yox" with the same
    // code shows.
    const std::vector<Case> cases{
        {line("süd atena 1l", 1, 1, 1, "4760001000028"), "p2", "barkod"},  // barcode beats the name
        {line("  SÜD ATENA   1L ", 1, 1, 1), "p1", "ad"},                  // the first of the name
        {line("Süd Atena 1L", 1, 1, 1, "4760001000099"), "p1", "ad"},      // unknown barcode: the name
        {line("Yox", 1, 1, 1, "12345"), "", ""},                            // five digits: no lookup
        {line("Yox", 1, 1, 1, "47600010000A1"), "", ""},                    // a letter: no lookup
        {line("Çörək", 1, 1, 1, "12345"), "p3", "ad"},
    };
    for (const Case& c : cases) {
        const InvoiceItem item = match_line(c.it, codes, names);
        EXPECT_EQ(text_of(member(item.product, "id")), c.id) << c.it.name;
        EXPECT_EQ(item.how, c.how) << c.it.name;
    }
}

TEST(InvoicePreviewTable, RowsAndSummaryLine) {
    InvoiceItem found{line("Süd", 2, 1.5, 3, "4760001000011"), Record{{"id", "p1"}, {"name", "Süd Atena"}}, "barkod"};
    found.it.sale = 2.25;
    found.it.series = "AB12";
    found.it.expiry = text("31.12.2026");
    const TableRow row = preview_row(1, found);
    // The quantity is written without needless decimals and the prices with two. Expiry and series
    // share one column, joined by a dot.
    EXPECT_EQ(row.values, Record::array({1, "Süd", "4760001000011", "2", "1.50", "2.25", "31.12.2026 · AB12",
                                         "✓ Süd Atena  (barkod)"}));
    EXPECT_EQ(row.tags, Texts{"ok"});
    InvoiceItem missing{line("Yeni", 1, 3, 3), nullptr, ""};
    // A sale price of 0 is shown as an empty cell, as if there were none.
    missing.it.sale = 0.0;
    const TableRow other = preview_row(2, missing);
    EXPECT_EQ(other.values[5], "");
    EXPECT_EQ(other.values[6], "");
    EXPECT_EQ(other.values[7], "✗ tapılmadı — yeni mal");
    EXPECT_EQ(other.tags, Texts{"new"});

    InvoicePreview p;
    // Items 0 to 6 are found and 7 to 9 are new. The unchanged new ones already have an amount of
    // 3.
    for (int i = 0; i < 10; ++i) p.items.push_back(i < 7 ? found : missing);
    // The total is the lines' own amounts: nine lines of 3 and the first making it up.
    for (std::size_t i = 1; i < 7; ++i) p.items[i].it.sum = 3;
    // The first amount becomes 1207.50, and with 9 × 3 = 27 the total is 1234.50. Quantity times
    // cost would give 3 for each of the ten, or 30, so the two ways of adding cannot be confused.
    p.items[0].it.sum = 1234.5 - 9 * 3;
    EXPECT_EQ(preview_summary(p), "10 sətir  •  tanındı: 7  •  yeni: 3  •  qaimənin cəmi: 1,234.50 ₼");
    p.absorbed = 2;
    EXPECT_EQ(preview_summary(p), "10 sətir  •  tanındı: 7  •  yeni: 3  •  qaimənin cəmi: 1,234.50 ₼  •  "
                                  "təkrarlanan 2 sətir birləşdirildi (say toplandı)");
    EXPECT_EQ(preview_summary({}), NO_LINES_TEXT);
}

TEST(InvoiceHeaderLine, NamesTheFactsFound) {
    InvoiceHeader h;
    EXPECT_EQ(header_summary(h), "Qaimədə:  başlıq məlumatı tapılmadı");
    h.invoice_no = "A-17";
    h.date = "2024-03-15 00:00:00";
    // A previous debt of 0 is a fact found in the file and is shown, unlike one that is not there.
    h.prev_debt = 0.0;
    h.to_pay = 1500.5;
    EXPECT_EQ(header_summary(h), "Qaimədə:  Qaimə № A-17   •   2024-03-15   •   əvvəlki borc 0.00 ₼   •   "
                                 "ödəniləcək 1,500.50 ₼");
}

TEST(InvoiceSupplierProposal, CompanyBeforeSupplierBeforeTheReceipts) {
    const Records sups{Record{{"id", "s1"}, {"name", "Atena MMC"}}, Record{{"id", "s2"}, {"name", "Bərəkət"}},
                       Record{{"id", "s3"}, {"name", "Cəfər"}}};
    InvoiceHeader both;
    both.company = "  bərəkət ";
    both.supplier = "ATENA   mmc";
    struct Case {
        InvoiceHeader meta;
        Record cur;
        std::string id, entry;
        bool write;
    };
    InvoiceHeader unknown;
    unknown.company = "Yeni Firma";
    unknown.supplier = "Başqa";
    InvoiceHeader only_supplier;
    only_supplier.supplier = "Başqa";
    // In the first case the company, the supplier and the receipt each point to a different
    // record, and the company wins; the entry takes the stored spelling. With no match the
    // receipt's own supplier is used if it is in the list. Otherwise the file's name is proposed
    // without a record, company first. With no name at all there is nothing to write, so the
    // switch is off.
    const std::vector<Case> cases{
        {both, "s3", "s2", "Bərəkət", true},
        {unknown, "s3", "s3", "Cəfər", true},
        {unknown, "s9", "", "Yeni Firma", true},  // the receipt's supplier is not active
        {only_supplier, nullptr, "", "Başqa", true},
        {{}, nullptr, "", "", false},
    };
    for (const Case& c : cases) {
        const SupplierProposal p = propose_supplier(c.meta, sups, c.cur);
        EXPECT_EQ(text_of(member(p.supplier, "id")), c.id) << c.entry;
        EXPECT_EQ(p.entry, c.entry);
        EXPECT_EQ(p.write, c.write) << c.entry;
    }
}

}  // namespace
}  // namespace varokan::app
