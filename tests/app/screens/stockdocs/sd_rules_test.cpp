// The stock document editor's rules that need no window: the typed-number rule, what one
// line shows in the table, the totals line and the count sheet's request.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/screens/stockdocs/count_import.h"
#include "app/screens/stockdocs/count_sheet.h"
#include "app/screens/stockdocs/sd_rows.h"
#include "app/screens/stockdocs/typed_number.h"

namespace varokan::app {
namespace {

// An empty, blank or null text gives the default passed in, while a text that can't be read gives
// no value even when a default was passed. So "   " with 7.5 reads 7.5, but "abc" with 0.0 stays
// empty, which lets a caller tell a typing mistake from a zero.
TEST(SdTypedNumber, ReadsEveryFormTheUsersType) {
    struct Case {
        Record text;
        std::optional<double> default_;
        std::optional<double> want;
    };
    const std::optional<double> none;
    // A comma is a decimal mark, not a thousands mark: "1,000" reads 1, and a text with two marks,
    // such as "1.000,50", is refused. Single underscores between digits are dropped, doubled or
    // outer ones refused. Too large a number (1e999) is refused like nan and infinity, while too
    // small a one (1e-999) becomes 0.
    const Case cases[] = {
        {nullptr, 0.0, 0.0},
        {"", 0.0, 0.0},
        {"   ", 7.5, 7.5},
        {"", none, none},
        {"12", 0.0, 12.0},
        {" 2.75 ", 0.0, 2.75},
        {"1,5", 0.0, 1.5},
        {",5", 0.0, 0.5},
        {".5", 0.0, 0.5},
        {"5.", 0.0, 5.0},
        {"5,", 0.0, 5.0},
        {"+3", 0.0, 3.0},
        {"-4", 0.0, -4.0},
        {"007", 0.0, 7.0},
        {"1e3", 0.0, 1000.0},
        {"1,5e2", 0.0, 150.0},
        {"1E-2", 0.0, 0.01},
        {"1,000", 0.0, 1.0},
        {"1.000,50", 0.0, none},
        {"1,000.50", 0.0, none},
        {"1,2,3", 0.0, none},
        {"1.2.3", 0.0, none},
        {"1 000", 0.0, none},
        {"12 kq", 0.0, none},
        {"5 ₼", 0.0, none},
        {"10%", 0.0, none},
        {"abc", 0.0, none},
        {"-", 0.0, none},
        {"+", 0.0, none},
        {".", 0.0, none},
        {",", 0.0, none},
        {"1_000", 0.0, 1000.0},
        {"1__000", 0.0, none},
        {"_1", 0.0, none},
        {"1_", 0.0, none},
        {"nan", 0.0, none},
        {"-inf", 0.0, none},
        {"Infinity", 0.0, none},
        {"1e999", 0.0, none},
        {"1e-999", 0.0, 0.0},
        {5, 0.0, 5.0},
        {2.5, 0.0, 2.5},
        {"\u00A012\u00A0", 0.0, 12.0},
        {"\u0661\u0662", 0.0, 12.0},  // Arabic-Indic digits
        {"0x10", 0.0, none},
        {"1e", 0.0, none},
        {"e5", 0.0, none},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = _sd_num(c.text, c.default_);
        // Presence is compared first and the values only when both exist, so a missing result
        // fails here instead of an empty optional being read below.
        EXPECT_EQ(got.has_value(), c.want.has_value()) << c.text.dump();
        if (got && c.want) EXPECT_DOUBLE_EQ(*got, *c.want) << c.text.dump();
    }
}

// The warehouse part is fixed at 3 whatever the total, so the place chosen changes the book
// quantity: a stock of 8 is 3 in "Anbar" and 8 - 3 = 5 in "Mağaza". With no place given the whole
// stock counts.
Record product(double stock, double cost, const std::string& unit = "ədəd") {
    return Record{{"id", "p1"},   {"name", "Süd"}, {"stock", stock},
                  {"cost", cost}, {"unit", unit},  {"wh_stock", 3}};
}

// The difference is the count less the book quantity, and the amount is that difference times the
// cost: 3 counted against 5 at 1.2 gives -2 and -2.40. A blank count is not a zero: the line shows
// dashes and stays uncounted. A negative or unreadable count is an error, adds 0 to the amount and
// keeps the typed text in view.
TEST(SdRows, StocktakeLinesMeasureTheCountAgainstTheBookQuantity) {
    struct Case {
        Record line;
        std::string loc;
        Texts values;  // a, b, c, d
        std::string tag;
        double amount;
        bool error, counted;
    };
    // A line's own "base" goes before the product's figures: 12 counted against base 10 gives +2
    // and 4.00, although the product has 5 in all and 3 in "Anbar".
    const Case cases[] = {
        {Record{{"product", product(5, 2)}, {"counted", ""}},
         "",
         {"5 ədəd", "", "—", "—"},
         "empty",
         0,
         false,
         false},
        {Record{{"product", product(5, 2)}, {"counted", " 7,5 "}},
         "",
         {"5 ədəd", "7.5", "+2.5", "5.00 ₼"},
         "green",
         5,
         false,
         true},
        {Record{{"product", product(5, 1.2)}, {"counted", "3"}},
         "",
         {"5 ədəd", "3", "-2", "-2.40 ₼"},
         "red",
         -2.4,
         false,
         true},
        {Record{{"product", product(5, 2)}, {"counted", "5"}},
         "",
         {"5 ədəd", "5", "0", "—"},
         "",
         0,
         false,
         true},
        {Record{{"product", product(5, 2)}, {"counted", " abc "}},
         "",
         {"5 ədəd", "abc", "?", "?"},
         "red",
         0,
         true,
         false},
        {Record{{"product", product(5, 2)}, {"counted", "-1"}},
         "",
         {"5 ədəd", "-1", "?", "?"},
         "red",
         0,
         true,
         false},
        {Record{{"product", product(5, 2)}, {"counted", "12"}, {"base", 10}},
         "Anbar",
         {"10 ədəd", "12", "+2", "4.00 ₼"},
         "green",
         4,
         false,
         true},
        {Record{{"product", product(8, 1)}, {"counted", "3"}},
         "Anbar",
         {"3 ədəd", "3", "0", "—"},
         "",
         0,
         false,
         true},
        {Record{{"product", product(8, 1)}, {"counted", "3"}},
         "Mağaza",
         {"5 ədəd", "3", "-2", "-2.00 ₼"},
         "red",
         -2,
         false,
         true},
    };
    for (const Case& c : cases) {
        const StockDocRow row = sd_row("inventory", 1, c.line, c.loc, nullptr);
        // The first two cells are left out of the comparison; the wanted texts begin at the book
        // quantity.
        EXPECT_EQ(Texts(row.values.begin() + 2, row.values.end()), c.values) << c.line.dump();
        // An empty tag in the table means no tag at all, so the row's list must be empty, not hold
        // one empty string.
        EXPECT_EQ(row.tags, c.tag.empty() ? Texts{} : Texts{c.tag}) << c.line.dump();
        EXPECT_DOUBLE_EQ(row.amount, c.amount) << c.line.dump();
        EXPECT_EQ(row.error, c.error) << c.line.dump();
        EXPECT_EQ(row.counted, c.counted) << c.line.dump();
    }
}

// The amount is quantity times cost, and a line in error can still have one: 5 written off from a
// stock of 4 is refused as too much, yet comes to 5 x 2 = 10. Taking exactly the 4 in stock is
// allowed. A blank quantity reads as 0 and is an error too.
TEST(SdRows, OutgoingLinesAreCheckedAgainstStockAndPricedByKind) {
    struct Case {
        std::string kind;
        Record line;
        Texts values;  // b, c, d
        bool error;
        double amount;
    };
    // A blank cost falls back to the product's, so 3 returned at 2.5 make 7.50. A typed cost keeps
    // its decimals in its own cell, but the amount is rounded to two: 12345.678 becomes 12345.68.
    // With a stock of -3 even a quantity of 1 is too much.
    const Case cases[] = {
        {"writeoff",
         Record{{"product", product(4, 2)}, {"qty", "5"}},
         {"5", "2.00 ₼", "stok azdır"},
         true,
         10},
        {"writeoff",
         Record{{"product", product(4, 2)}, {"qty", "4"}},
         {"4", "2.00 ₼", "8.00 ₼"},
         false,
         8},
        {"transfer",
         Record{{"product", product(-3, 2)}, {"qty", "1"}},
         {"1", "2.00 ₼", "stok azdır"},
         true,
         2},
        {"writeoff",
         Record{{"product", product(4, 2)}, {"qty", ""}},
         {"0", "2.00 ₼", "0.00 ₼"},
         true,
         0},
        {"writeoff",
         Record{{"product", product(4, 2)}, {"qty", "x"}, {"cost", "2"}},
         {"x", "2", "?"},
         true,
         0},
        {"supplier_return",
         Record{{"product", product(9, 2.5)}, {"qty", "3"}, {"cost", ""}},
         {"3", "2.5", "7.50 ₼"},
         false,
         7.5},
        {"supplier_return",
         Record{{"product", product(9, 2.5)}, {"qty", "1"}, {"cost", "12345.678"}},
         {"1", "12345.678", "12,345.68 ₼"},
         false,
         12345.68},
    };
    for (const Case& c : cases) {
        const StockDocRow row = sd_row(c.kind, 2, c.line, "", nullptr);
        // One cell more is skipped than for stocktake lines, so the comparison begins at the
        // quantity.
        EXPECT_EQ(Texts(row.values.begin() + 3, row.values.end()), c.values) << c.line.dump();
        EXPECT_EQ(row.error, c.error) << c.line.dump();
        EXPECT_DOUBLE_EQ(row.amount, c.amount) << c.line.dump();
    }
}

// For a stocktake the line gives the counted rows out of all rows and a signed sum; the other
// kinds tested give a plain sum under their own label. An error in a row marks the totals but
// doesn't take its amount out of the sum.
TEST(SdRows, TotalsLineNamesTheKindsSumAndTurnsRedOnAnError) {
    // Only these three fields are set, so the totals have to come from them and not from the cell
    // texts.
    auto row = [](double amount, bool error, bool counted) {
        StockDocRow r;
        r.amount = amount;
        r.error = error;
        r.counted = counted;
        return r;
    };
    // Four of the five rows are counted, and 0 + 0 + 5 - 1 gives +4.00. A row counted without a
    // difference still raises the first figure; the uncounted one raises only the second.
    const std::vector<StockDocRow> count = {row(0, false, true), row(0, false, true),
                                            row(5, false, true), row(-1, false, true),
                                            row(0, false, false)};
    EXPECT_EQ(sd_totals("inventory", count).text, "Sayılıb: 4 / 5   •   fərq: +4.00 ₼");
    EXPECT_EQ(sd_totals("inventory", {row(-2.4, false, true)}).text,
              "Sayılıb: 1 / 1   •   fərq: -2.40 ₼");
    EXPECT_EQ(sd_totals("supplier_return", {}).text,
              "Sənəd boşdur — barkodu oxudun və ya məhsul axtarın");
    EXPECT_EQ(sd_totals("supplier_return", {row(7.5, false, true)}).text,
              "Qaytarılan məbləğ:  7.50 ₼");
    const SdTotals wo = sd_totals("writeoff", {row(1234.5, true, true)});
    EXPECT_EQ(wo.text, "Zərər (maya ilə):  1,234.50 ₼");
    EXPECT_TRUE(wo.error);
    EXPECT_EQ(sd_totals("transfer", {row(3, false, true)}).text,
              "Göndərilən (maya ilə):  3.00 ₼");
}

// The book figure printed is the one handed in beside the lines, not the product's stock: the
// first product holds 8 but prints 3. The count is trimmed and otherwise kept as typed, so "7,5"
// keeps the comma that the editor's table turns into a point.
TEST(SdCountSheet, PrintsTheTablesFigureAndTheCountAsHeld) {
    const Records lines = {
        Record{{"product",
                Record{{"name", "Süd"}, {"barcode", "111"}, {"unit", "ədəd"}, {"stock", 8}}},
               {"counted", " 7,5 "}},
        Record{{"product", Record{{"name", "Un"}, {"barcode", ""}, {"unit", "kq"}, {"stock", -2}}},
               {"counted", ""}},
    };
    // Figures and lines are paired by position, so both lists must have the same order and length.
    const A4Request req = count_sheet_request(lines, {3, -2}, {"05.03.2024", "", "Süd"});
    EXPECT_EQ(req.title, "SAYIM (İNVENTARİZASİYA) VƏRƏQİ");
    EXPECT_EQ(req.fname, "sayim_vereqi");
    ASSERT_EQ(req.rows.size(), 2u);
    // The row number goes in as a number, while the book figure and the count are texts.
    EXPECT_EQ(Record(req.rows[0]), Record::array({1, "Süd", "111", "ədəd", "3", "7,5"}));
    EXPECT_EQ(Record(req.rows[1]), Record::array({2, "Un", "", "kq", "-2", ""}));
    ASSERT_EQ(req.meta.size(), 4u);
    EXPECT_EQ(req.meta[1].second, "");  // an empty number drops its row from the page
    EXPECT_EQ(req.meta[2].second, "Süd");
    EXPECT_EQ(req.meta[3].second, 2);
    // One alignment for each of the six cells in a row; a column added to the rows needs one here
    // as well.
    EXPECT_EQ(*req.aligns, (Texts{"l", "l", "l", "c", "r", "r"}));
    EXPECT_EQ(req.signs, (Texts{"Saydı:", "Yoxladı:", "Məsul şəxs:"}));
}

}  // namespace
}  // namespace varokan::app

namespace varokan::app {
namespace {

CellValue text_cell(const std::string& t) { return CellValue{CellValue::Kind::Text, t}; }
// Sets no text, as for a cell holding a real number, so the import itself has to turn 111 into the
// code "111" and 4 into a quantity.
CellValue num_cell(double v) {
    CellValue c;
    c.kind = CellValue::Kind::Decimal;
    c.number = v;
    return c;
}
SheetRow text_row(const Texts& cells) {
    SheetRow r;
    for (const std::string& t : cells) r.push_back(text_cell(t));
    return r;
}

// Sheets are searched in order, and one without a header is passed over rather than ending the
// search. Names match whatever their case and with a colon after them: "Kod:" is the code column.
// Where two columns could be the name, "MƏHSUL" at 1 is taken and "ADI" at 3 left.
TEST(SdCountImport, FindsTheHeaderRowByItsNamesWithinThirtyRows) {
    Sheet first{"Boş", {}};
    for (int i = 0; i < 40; ++i) first.rows.push_back(text_row({"qeyd", "x"}));
    Sheet late{"Gec", {}};
    // Thirty blank rows put this sheet's header at index 30, just past the limit, so a good header
    // alone isn't enough.
    for (int i = 0; i < 30; ++i) late.rows.push_back(text_row({""}));
    late.rows.push_back(text_row({"Barkod", "Say"}));  // row 31: too late
    Sheet good{"Sayım", {}};
    for (int i = 0; i < 4; ++i) good.rows.push_back(text_row({"Anbar sayımı"}));
    good.rows.push_back(text_row({"Kod:", "MƏHSUL", "Say", "ADI", "SAYILAN", "Satış"}));
    const std::optional<CountHeader> h = find_count_header({first, late, good});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->sheet, 2u);
    EXPECT_EQ(h->row, 4u);
    EXPECT_EQ(h->cols.at("barcode"), 0u);
    EXPECT_EQ(h->cols.at("name"), 1u);
    EXPECT_EQ(h->cols.at("qty"), 4u);  // "sayılan" is tried before "say"
    EXPECT_EQ(h->cols.at("price"), 5u);
    EXPECT_FALSE(find_count_header({first, late}));
    // A name and a price without a quantity column don't make a header, since there would be no
    // count to read.
    EXPECT_FALSE(find_count_header({Sheet{"s", {text_row({"Ad", "Satış"})}}}));
}

// A product already in the document has its count replaced in place, and one not yet there is
// appended. Rows with an unreadable or negative count only raise the bad figure, and products not
// found are gathered apart with their counts.
TEST(SdCountImport, MatchesByCodeThenNameAndMergesRowsOfOneMissingProduct) {
    // "222" is both the second code of the first product and the main code of the other. A search
    // that stopped at the first product holding the code would book the count on the wrong one.
    const Records products = {
        Record{{"id", "a"},
               {"name", "Çörək"},
               {"barcode", "111"},
               {"alt_barcodes", "222"},
               {"cost", 0.5}},
        Record{{"id", "b"}, {"name", "Süd"}, {"barcode", "222"}, {"cost", 1.0}},
    };
    Records lines = {Record{{"product", products[1]}, {"counted", "9"}, {"cost", "1.00"}}};
    Sheet sheet{"s", {text_row({"Barkod", "Ad", "Sayılan", "Satış"})}};
    sheet.rows.push_back({num_cell(111), text_cell("Süd"), text_cell("12,5")});  // the code decides
    // The space in "1 234" is taken as a thousands mark here, giving 1234, although the editor's
    // typed-number rule refuses "1 000".
    sheet.rows.push_back(
        {text_cell("222"), text_cell(""), text_cell("1 234")});  // main code over alt
    sheet.rows.push_back({text_cell(""), text_cell("çörək"), text_cell("abc")});
    sheet.rows.push_back({text_cell(""), text_cell("Corek"), text_cell("-3")});
    sheet.rows.push_back(
        {text_cell("ABC-12"), text_cell("Yeni Mal"), text_cell("2"), text_cell("2,50")});
    // Joins the entry above by name, ignoring case. The later count replaces the earlier, so the
    // entry ends at 4 and not 2 + 4 = 6, and the price 2.5 stays because this row has none.
    sheet.rows.push_back({text_cell(""), text_cell("yeni mal"), num_cell(4)});
    // A zero is a real count, unlike a blank cell, so this unknown code is still reported as
    // missing.
    sheet.rows.push_back({text_cell("999"), text_cell(""), num_cell(0)});
    sheet.rows.push_back({text_cell("111"), text_cell(""), text_cell("")});  // no count: skipped
    // The lines are changed through the argument; the result carries only the tallies and the
    // missing entries.
    const CountApplied got = apply_count_rows(sheet, *find_count_header({sheet}), products, lines);
    EXPECT_EQ(got.ok, 2);
    EXPECT_EQ(got.bad, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["counted"], "1234");  // Süd keeps its place
    EXPECT_EQ(lines[1]["counted"], "12.5");
    ASSERT_EQ(got.missing.size(), 2u);
    EXPECT_EQ(got.missing[0].name, "Yeni Mal");
    EXPECT_DOUBLE_EQ(got.missing[0].qty, 4);
    EXPECT_DOUBLE_EQ(got.missing[0].price, 2.5);
    EXPECT_EQ(got.missing[1].code, "999");
    const Record made = product_from_entry(got.missing[0]);
    // The row gave "ABC-12" as its code, yet the new product gets no barcode: such a text isn't
    // taken over as one.
    EXPECT_EQ(made["barcode"], "");
    EXPECT_EQ(made["category"], "Sayımdan");
    // The entry has no name, so the list shows its code instead.
    EXPECT_EQ(import_summary(2, 1, 2, {got.missing[1]}),
              "Yükləndi: 2 mal.\nYeni mal kimi əlavə edildi: 1.\nSayı oxunmayan sətir: "
              "2.\n\nProqramda tapılmayan: 1\n• "
              "999\n\nStok \"Sənədi təsdiqlə\" basılanda dəyişəcək.");
}

// Each limit is tried from both sides: exactly full, where no dots may appear, and one entry over,
// where they must.
TEST(SdCountImport, TheListsShownAreCutAtTenAndTwelve) {
    std::vector<MissingEntry> many;
    for (int i = 1; i <= 13; ++i)
        many.push_back(MissingEntry{"m" + std::to_string(i), "", 1, 0, 0});
    const std::vector<MissingEntry> ten(many.begin(), many.begin() + 10),
        eleven(many.begin(), many.begin() + 11), twelve(many.begin(), many.begin() + 12);
    EXPECT_EQ(create_question(ten).find("\n..."), std::string::npos);
    // The dots directly after m10 prove that m11 was left out, not merely that dots were added.
    EXPECT_NE(create_question(eleven).find("• m10\n...\n\n"), std::string::npos);
    EXPECT_EQ(import_summary(0, 0, 0, twelve).find("\n..."), std::string::npos);
    EXPECT_NE(import_summary(0, 0, 0, many).find("• m12\n...\n\n"), std::string::npos);
}

}  // namespace
}  // namespace varokan::app
