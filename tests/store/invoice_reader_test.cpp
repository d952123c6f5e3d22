// Invoice tables in memory: which row holds the titles and which column which field, the
// goods lines under them, expiry and series in one cell, and the facts around the table.
#include "store/invoice_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/store/sheet_files.h"

using namespace varokan;

namespace invoice_reader_test {

using Cells = std::vector<Record>;

std::vector<SheetRow> table(const std::vector<Cells>& rows) { return varokan::testing::value_rows(rows); }

// "name qty cost sum [series] [expiry] [sale]" of each line.
std::vector<std::string> lines(const std::vector<InvoiceRow>& rows) {
    // In this text an empty series or expiry and a sale price of 0 show by their member being
    // absent, while barcode, cost and sum appear even when empty or 0.
    std::vector<std::string> out;
    for (const InvoiceRow& r : rows) out.push_back(to_record(r).dump());
    return out;
}

// Stands for an empty cell, so that the values after it keep their column numbers.
const Record _ = nullptr;


TEST(InvoiceColumns, TitlesInFourLanguagesAreFound) {
    struct Case {
        const char* what;
        std::vector<Cells> rows;
        std::optional<size_t> header;
        InvoiceColumnMap cols;
    };
    // Columns count from 0, and untitled or unknown ones such as "№" are left out of the map.
    // "Qiymət" as a whole title takes cost, though "Satış qiyməti" contains the word, and "Məbləğ"
    // takes sum from "ƏDV məbləği". Where several rows look like titles, the one naming three
    // fields beats those naming two. Without a title row both the header and the map stay empty.
    const Case cases[] = {
        {"Azerbaijani",
         {{"№", "Malın adı", "Barkod", "Say", "Qiymət", "Məbləğ"}},
         0,
         {{"name", 1}, {"barcode", 2}, {"qty", 3}, {"cost", 4}, {"sum", 5}}},
        {"Russian under title rows, with a discount",
         {{"ООО Гамма"}, {"Накладная № 5"}, {}, {"№ п/п", "Наименование товара", "Артикул", "Кол-во",
                                                 "Цена", "Скидка, %", "Сумма"}},
         3,
         {{"name", 1}, {"barcode", 2}, {"qty", 3}, {"cost", 4}, {"disc", 5}, {"sum", 6}}},
        {"Turkish",
         {{"Ürün Adı", "Miktar", "Birim Fiyat", "Tutar", "Satış Fiyatı", "Son Kullanma Tarihi",
           "Seri No"}},
         0,
         {{"name", 0}, {"qty", 1}, {"cost", 2}, {"sum", 3}, {"sale", 4}, {"expiry", 5},
          {"series", 6}}},
        {"English",
         {{"Description", "Qty", "Unit price", "Amount", "Retail price", "Batch", "Expiry date"}},
         0,
         {{"name", 0}, {"qty", 1}, {"cost", 2}, {"sum", 3}, {"sale", 4}, {"series", 5},
          {"expiry", 6}}},
        {"one cell for expiry and series",
         {{"Номенклатура", "Характеристика", "Количество", "Цена"}},
         0,
         {{"name", 0}, {"char", 1}, {"qty", 2}, {"cost", 3}}},
        {"a whole title beats a word inside one; each column one field",
         {{"Ad", "Qiymət", "Satış qiyməti", "ƏDV məbləği", "Məbləğ", "Say"}},
         0,
         {{"name", 0}, {"cost", 1}, {"sale", 2}, {"sum", 4}, {"qty", 5}}},
        {"the row naming most fields wins",
         {{"Ad", "Say"}, {"Malın adı", "Say", "Qiymət"}, {"Ad", "Say"}},
         1,
         {{"name", 0}, {"qty", 1}, {"cost", 2}}},
        {"a name alone does not make a title row", {{"Ad", "Telefon"}, {"Alfa", "050"}}, {}, {}},
        {"no titles at all", {{"Su", 1, 2.5}, {"Çörək", 2, 0.6}}, {}, {}},
    };
    for (const Case& c : cases) {
        const InvoiceColumns got = guess_invoice_columns(table(c.rows));
        EXPECT_EQ(got.header, c.header) << c.what;
        EXPECT_EQ(got.cols, c.cols) << c.what;
    }
    // Forty filler rows put the titles at index 40, one row past the part that is searched.
    std::vector<Cells> late(40, Cells{"..."});
    late.push_back({"Ad", "Say", "Qiymət"});
    EXPECT_FALSE(guess_invoice_columns(table(late)).header) << "titles below the 40th row";
}

TEST(InvoiceRows, LinesTotalsAndMissingFigures) {
    const InvoiceColumnMap cols = {{"name", 0}, {"barcode", 1}, {"qty", 2},  {"cost", 3},
                                   {"sum", 4},  {"disc", 5},    {"sale", 6}};
    // Six rows under the titles must vanish: three totals, whose wording counts in any case and
    // with a colon or further words; a name without letters, "12."; an empty name; and a section
    // heading with no figures.
    const auto rows = table({
        {"Ad", "Barkod", "Say", "Qiymət", "Məbləğ", "Endirim", "Satış"},
        {"Su 0,5 l", 4760000000011, 24, 0.35, 8.4, _, 0.6},
        {"Cəmi", _, 24, _, 8.4},
        {"ИТОГО:", _, 1, _, 1},
        {"Total amount", _, 1, _, 1},
        {"12.", _, 1, 1, 1},
        {"", _, 1, 1, 1},
        {"Bölmə: içkilər"},
        {"Çörək", " 47600 ", _, 0.5, 2, _, 0},
        {"Pendir", _, 0, _, 12},
        {"Yağ", _, 3, _, 7},
        {"Ət", _, 2, 5, 9, 1},
        {"Düyü", _, 3, 1.25, _, _, 2.499},
        {"Kərə yağı", _, "1,5", "2,40", "3,60"},
        {std::string(250, 'x'), _, 1, 1, 1},
    });
    // Missing figures are worked out from the others. Çörək has no quantity, so 2 / 0.5 = 4;
    // Pendir has quantity 0 and becomes 1 at the price of its sum; Yağ costs 7 / 3, kept to four
    // places. Ət has a discount, so its cost is 9 / 2 = 4.5 and not 5. Düyü gets the sum 3 × 1.25
    // = 3.75, and its sale price is rounded from 2.499 to 2.5. Names are cut at 200 characters.
    const std::vector<std::string> want = {
        R"({"name":"Su 0,5 l","barcode":"4760000000011","qty":24.0,"cost":0.35,"sum":8.4,"sale":0.6})",
        R"({"name":"Çörək","barcode":"47600","qty":4.0,"cost":0.5,"sum":2.0})",
        R"({"name":"Pendir","barcode":"","qty":1.0,"cost":12.0,"sum":12.0})",
        R"({"name":"Yağ","barcode":"","qty":3.0,"cost":2.3333,"sum":7.0})",
        R"({"name":"Ət","barcode":"","qty":2.0,"cost":4.5,"sum":9.0})",
        R"({"name":"Düyü","barcode":"","qty":3.0,"cost":1.25,"sum":3.75,"sale":2.5})",
        R"({"name":"Kərə yağı","barcode":"","qty":1.5,"cost":2.4,"sum":3.6})",
        R"({"name":")" + std::string(200, 'x') + R"(","barcode":"","qty":1.0,"cost":1.0,"sum":1.0})",
    };
    EXPECT_EQ(lines(invoice_rows(rows, 0, cols)), want);
    EXPECT_EQ(lines(invoice_rows(rows, -1, cols)), want) << "-1 reads every row; the titles hold no figure";
    // Without a title row, or without a name column as in the next check, there is nothing to
    // build a line from, and the result is empty and not an error.
    EXPECT_TRUE(invoice_rows(rows, std::nullopt, cols).empty());
    EXPECT_TRUE(invoice_rows(rows, 0, {{"qty", 2}, {"sum", 4}}).empty());
}

TEST(InvoiceRows, ACharColumnFillsExpiryAndSeriesWhereTheirOwnAreEmpty) {
    const InvoiceColumnMap cols = {{"name", 0}, {"qty", 1}, {"series", 2}, {"expiry", 3}, {"char", 4}};
    // A field's own column wins, and the shared cell fills only what is missing. Nurofen keeps N-7
    // over X1 but takes its date from the cell; Sitramon keeps 01.05.2026 over 1/2/27 but takes
    // series 55. Vitamin has no date anywhere, so expiry is left out. A quantity alone is enough
    // to keep a line, with cost and sum at 0.
    const auto rows = table({
        {"Ad", "Say", "Seriya", "Son tarix", "Xarakteristika"},
        {"Aspirin", 2, _, _, "31.12.2026 / AB12"},
        {"Nurofen", 1, "N-7", _, "Seriya X1, son tarix 2027-01-15"},
        {"Sitramon", 1, _, "01.05.2026", "1/2/27 партия 55"},
        {"Vitamin", 1, _, _, "seriya Z9"},
    });
    EXPECT_EQ(lines(invoice_rows(rows, 0, cols)),
              (std::vector<std::string>{
                  R"({"name":"Aspirin","barcode":"","qty":2.0,"cost":0.0,"sum":0.0,"series":"AB12","expiry":"31.12.2026"})",
                  R"({"name":"Nurofen","barcode":"","qty":1.0,"cost":0.0,"sum":0.0,"series":"N-7","expiry":"15.01.2027"})",
                  R"({"name":"Sitramon","barcode":"","qty":1.0,"cost":0.0,"sum":0.0,"series":"55","expiry":"01.05.2026"})",
                  R"({"name":"Vitamin","barcode":"","qty":1.0,"cost":0.0,"sum":0.0,"series":"Z9"})",
              }));
}

TEST(InvoiceRows, ExpiryAndSeriesAreSplitOutOfOneCell) {
    struct Case {
        std::string cell, expiry, series;
    };
    // Date and series may come in either order, with or without labels, and the labels are dropped
    // from the result. Dates are rewritten as dd.mm.yyyy: 31.12.26 gains its century, 1.3.2027 its
    // zeros, and 2026-11-30 is turned round. The series stays text, so 0423 keeps its leading
    // zero. The slashes within 31/12/2026 do not start a series.
    const Case cases[] = {
        {"31.12.2026 / AB12", "31.12.2026", "AB12"},
        {"AB12 31.12.26", "31.12.2026", "AB12"},
        {"Seriya: K-15; son tarix: 1.3.2027", "01.03.2027", "K-15"},
        {"Серия 0423 годен до 2026-11-30", "30.11.2026", "0423"},
        {"31/12/2026", "31.12.2026", ""},
        {"LOT 7781", "", "7781"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const ExpirySeries got = split_expiry_series(CellValue{CellValue::Kind::Text, c.cell});
        EXPECT_EQ(got.expiry, c.expiry) << c.cell;
        EXPECT_EQ(got.series, c.series) << c.cell;
    }
    // A real date cell carries ISO text with a time; the time is dropped and the day written like
    // the others.
    const CellValue day{CellValue::Kind::DateTime, "2026-04-01T00:00:00"};
    EXPECT_EQ(split_expiry_series(day).expiry, "01.04.2026");
}

TEST(InvoiceMeta, TitleLabelsAndCompany) {
    struct Case {
        const char* what;
        std::vector<Cells> rows;
        std::string want;
    };
    // A "Firma" or "Поставщик" label gives the supplier, while company comes from an unlabelled
    // company line, so the two are found independently. A date in the title row beats a labelled
    // one: "5 марта 2026" is kept over 06.03.2026, and in its own wording. Amounts are read with
    // either convention, "1 250,50" as 1250.5 and "1,234.50" as 1234.5. A debt of "yoxdur" is no
    // number, so the fact is left out and not set to 0.
    const Case cases[] = {
        {"an Azerbaijani invoice",
         {{"Azersun Holding MMC"},
          {"Qaimə-faktura № AZ-1234 tarix 12.03.2026"},
          {"Ad", "Say", "Qiymət"},
          {"Su", 1, 2},
          {"Firma:", _, "Azersun Holding MMC"},
          {"Əvvəlki borc", "1 250,50"},
          {"Ödəniləcək məbləğ:", 1252.5}},
         R"({"invoice_no":"AZ-1234","date":"12.03.2026","supplier":"Azersun Holding MMC","company":"Azersun Holding MMC","prev_debt":1250.5,"to_pay":1252.5})"},
        {"a Russian one with the number in the next cell and a worded date",
         {{"Накладная №", "00017 от 5 марта 2026 г."}, {"Поставщик: ООО Гамма"}, {"Дата", "06.03.2026"}},
         R"({"invoice_no":"00017","date":"5 марта 2026","supplier":"ООО Гамма"})"},
        {"an English one; a labelled date where the title has none",
         {{"Invoice No. INV-2026/15"}, {"Date:", "2026-03-01"}, {"Amount due", "1,234.50"}},
         R"({"invoice_no":"INV-2026/15","date":"2026-03-01","to_pay":1234.5})"},
        {"the first finding of each fact is kept; a company line with digits is none",
         {{"123 Ticarət"}, {"Firma", "Birinci"}, {"Firma", "İkinci"}, {"Əvvəlki borc", "yoxdur"}},
         R"({"supplier":"Birinci"})"},
        {"nothing to find", {}, "{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_record(invoice_meta(table(c.rows))).dump(), c.want) << c.what;
}

TEST(InvoiceRows, FiguresThatAreNoNumbersCountAsMissing) {
    const InvoiceColumnMap cols = {{"name", 0}, {"qty", 1}, {"cost", 2}, {"sum", 3}};
    // Text that a lenient number parser might accept, such as "1e308" or "nan", counts as missing,
    // and so do an infinite cell, "1,2,3" and Arabic-Indic digits. Ordinary and no-break spaces
    // around a figure are only trimmed.
    const auto rows = table({
        {"Ad", "Say", "Qiymət", "Məbləğ"},
        {"Ədədsiz", "1e308", "nan", "--5"},
        {"Sonsuz", std::numeric_limits<double>::infinity(), _, "1,2,3"},
        {"Ərəb rəqəmləri", "\u0661\u0662", _, _},
        {"Boşluqlu", " 2 ", "\u00a01,5\u00a0", _},
    });
    // The first three rows are left with a name and no usable figure, so they are dropped like a
    // section heading. The last one gets its sum from 2 × 1.5 = 3.
    EXPECT_EQ(lines(invoice_rows(rows, 0, cols)),
              (std::vector<std::string>{R"({"name":"Boşluqlu","barcode":"","qty":2.0,"cost":1.5,"sum":3.0})"}));
}

}  // namespace invoice_reader_test
