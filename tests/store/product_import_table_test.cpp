// The import's table of a workbook: sheet roles, the joined product blocks, categories
// from sheet titles and group headings, and the number and flag readers.
#include "store/product_import_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "store/errors.h"
#include "tests/store/sheet_files.h"

namespace varokan {
namespace {

using testing::text_sheet_rows;
using testing::TextSheet;

Sheet sheet(const std::string& name, const TextSheet& rows) {
    return {name, text_sheet_rows(rows)};
}
// The braces fill CellValue in order: kind, text, whole number, decimal. These three helpers set
// the field that belongs to the kind and leave the others at their defaults.
CellValue text(const std::string& t) { return {CellValue::Kind::Text, t}; }
CellValue integer(int64_t i) { return {CellValue::Kind::Integer, "", i}; }
CellValue decimal(double d) { return {CellValue::Kind::Decimal, "", 0, d}; }

// Keeps the order of the joined table, so a comparison with its result also checks the order of
// sheets and rows. A row without a category gives an empty text.
std::vector<std::pair<std::string, std::string>> names_and_categories(const ImportTable& t) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const SheetRow& r : t.rows)
        out.emplace_back(t.cell(r, "name").as_text(), t.cell(r, "category").as_text());
    return out;
}

TEST(ImportTable, FailuresOfTheFirstSheet) {
    // The first sheet alone decides: in the second case a later sheet has a name column and a
    // product, and the empty first sheet still fails the whole table.
    const struct {
        std::vector<Sheet> sheets;
        const char* message;
    } cases[] = {
        {{}, IMPORT_EMPTY_FILE},
        {{sheet("Mallar", {}), sheet("Süd", {{"Ad"}, {"Kefir"}})}, IMPORT_EMPTY_FILE},
        {{sheet("Mallar", {{"Qrup", "Qiymət"}, {"Su", "1"}})}, IMPORT_NO_NAME_COLUMN},
    };
    for (const auto& c : cases) {
        try {
            build_import_table(c.sheets);
            ADD_FAILURE() << c.message;
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ImportTable, DebtSheetIsTheFirstLaterSheetNamingFirmsOrDebts) {
    const TextSheet goods = {{"Ad", "Kateqoriya"}, {"Su", "İçki"}};
    const TextSheet debts = {{"Firma", "Borc"}, {"Azərsu", "10"}};
    const struct {
        std::vector<std::string> titles;  // after the product sheet "Borc"
        int debt;                         // index among all sheets, -1 for none
    } cases[] = {
        {{"Firmalar"}, 1},         {{"Qeyd", " Firmalar 2024 "}, 2},
        {{"FIRMALAR"}, 1},         {{"FİRMALAR"}, 1},
        {{"Поставщики"}, 1},       {{"Kontragentlər"}, -1},
        {{"Borclar", "Firma"}, 1}, {{}, -1},
    };
    for (const auto& c : cases) {
        // The product sheet bears a debt word as its own title, yet the empty case expects no debt
        // rows: the first sheet is not a candidate.
        std::vector<Sheet> sheets{sheet("Borc", goods)};
        for (size_t i = 0; i < c.titles.size(); ++i) {
            TextSheet rows = debts;
            // Later sheets are otherwise equal, two rows with the heading. For "Qeyd" and "
            // Firmalar 2024 " the second one gets a third row, so a count of 3 proves that it was
            // picked and "Qeyd" passed over.
            if (static_cast<int>(i) + 1 == c.debt && i > 0) rows.push_back({"Sona", "1"});
            sheets.push_back(sheet(c.titles[i], rows));
        }
        const ImportTable t = build_import_table(sheets);
        if (c.debt < 0)
            EXPECT_TRUE(t.debt_rows.empty());
        else if (c.debt == 2)  // the later debt-word sheet, told apart by its extra row
            EXPECT_EQ(t.debt_rows.size(), 3u);
        else
            EXPECT_EQ(t.debt_rows.size(), sheets[c.debt].rows.size()) << c.titles[0];
        EXPECT_EQ(t.rows.size(), 1u);  // the product sheet has a category: no other is read
    }
}

TEST(ImportTable, SheetTitlesGiveCategoriesOnlyAmongSeveralSheets) {
    const TextSheet plain = {{"Ad", "Qiymət"}, {"Alma", "1"}};
    // Four sheets feed the joined rows. "Sheet1" and "Vərəq2" are default titles and give no
    // category, "Şirniyyat" does, and Kefir's own category cell beats the title "Süd". "Sheet4"
    // has no name column and adds nothing, while "Firmalar" goes to the debt rows although it has
    // a name column too.
    ImportTable t = build_import_table(
        {sheet("Sheet1", plain), sheet("Şirniyyat", {{"Ad"}, {"Şokolad"}}),
         sheet("Firmalar", {{"Ad", "Borc"}, {"Azərsu", "5"}}), sheet("Vərəq2", {{"Ad"}, {"Duz"}}),
         sheet("Sheet4", {{"hesabat"}}), sheet("Süd", {{"Ad", "Kateqoriya"}, {"Kefir", "Qatıq"}})});
    EXPECT_EQ(names_and_categories(t),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Alma", ""}, {"Şokolad", "Şirniyyat"}, {"Duz", ""}, {"Kefir", "Qatıq"}}));
    EXPECT_FALSE(t.debt_rows.empty());

    // The same first sheet gives its title as a category once a second product sheet is joined,
    // and gives none when it stands alone, as the next table shows.
    t = build_import_table({sheet("Meyvə", plain), sheet("Şirniyyat", {{"Ad"}, {"Halva"}})});
    EXPECT_EQ(t.cell(t.rows[0], "category").as_text(), "Meyvə");
    t = build_import_table({sheet("Meyvə", plain)});
    EXPECT_EQ(t.cell(t.rows[0], "category").as_text(), "");
}

TEST(ImportTable, GroupHeadingsBecomeCategoriesOfTheRowsBelow) {
    // A row with a name and no figures is a heading only if goods follow it directly. "Içkilər" is
    // followed by another heading, so it stays as a product row without a category, and "Şirələr"
    // names the rows below. "Toplam" has a 0 for its quantity, which is a figure, so it is a
    // product. "Son sətir" has nothing below it and stays a product under "Şirniyyat". The title
    // line above the headers is skipped.
    const ImportTable t =
        build_import_table({sheet("TDSheet", {{"Отчёт по остаткам"},
                                              {"Номенклатура", "Количество", "Цена"},
                                              {"Vaxtsız", "2", "1"},
                                              {"Içkilər", "", ""},
                                              {"Şirələr", "", ""},
                                              {"Alma şirəsi", "5", "2,5"},
                                              {"Toplam", "0", ""},
                                              {"Şirniyyat", "", ""},
                                              {"Halva", "1", "3"},
                                              {"Son sətir", "", ""}})});
    EXPECT_EQ(names_and_categories(t),
              (std::vector<std::pair<std::string, std::string>>{{"Vaxtsız", ""},
                                                                {"Içkilər", ""},
                                                                {"Alma şirəsi", "Şirələr"},
                                                                {"Toplam", "Şirələr"},
                                                                {"Halva", "Şirniyyat"},
                                                                {"Son sətir", "Şirniyyat"}}));
    // Only name and unit: no data column, so no row is a heading.
    const ImportTable units =
        build_import_table({sheet("S", {{"Ad", "Vahid"}, {"Içkilər", ""}, {"Su", "ədəd"}})});
    EXPECT_EQ(units.rows.size(), 2u);
    // Asking for a column that the sheet does not have gives an empty cell, not an error, so
    // callers need no check of their own.
    EXPECT_EQ(units.cell(units.rows[0], "plu").kind, CellValue::Kind::Empty);
}

TEST(ImportTable, NumberReader) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Blanks inside a number are dropped and a comma serves as the decimal point, so "1 234,56"
    // reads as 1234.56, but a point and a comma together, as in "1.234,56", are refused. "1e999"
    // is too large for a double and is refused like inf. A truth value and a date are refused by
    // their kind, although they carry 1 and 45292 in their number fields.
    const struct {
        CellValue v;
        double want;  // NaN: not a number
    } cases[] = {
        {text("12,5"), 12.5},
        {text("1 234,56"), 1234.56},
        {text("  7 "), 7},
        {text("-3"), -3},
        {text("1e3"), 1000},
        {integer(7), 7},
        {decimal(2.25), 2.25},
        {text("1.234,56"), none},
        {text("15%"), none},
        {text("12 AZN"), none},
        {text("   "), none},
        {text("inf"), none},
        {text("nan"), none},
        {text("-Infinity"), none},
        {text("1e999"), none},
        {text("0x10"), none},
        {text("."), none},
        {decimal(INFINITY), none},
        {CellValue{CellValue::Kind::Truth, "", 1}, none},
        {CellValue{CellValue::Kind::DateTime, "2024-01-01T00:00:00", 0, 45292}, none},
    };
    for (const auto& c : cases) {
        const auto got = num(c.v);
        // NaN is unequal to everything, itself included, so the cases that expect no number have
        // to be told apart before any comparison.
        if (std::isnan(c.want))
            EXPECT_FALSE(got) << c.v.as_text();
        else if (!got)
            ADD_FAILURE() << c.v.as_text();
        else
            EXPECT_DOUBLE_EQ(*got, c.want) << c.v.as_text();
    }
    // The second argument is the answer for an empty cell, and an empty text counts as one. It may
    // be nullopt, which lets a caller tell "nothing entered" from a figure.
    EXPECT_EQ(num(CellValue{}, 4.0), 4.0);
    EXPECT_EQ(num(text(""), std::nullopt), std::nullopt);
}

TEST(ImportTable, FlagReader) {
    // The fallback 7 is neither yes nor no, so the result shows when it was used. An empty cell, a
    // number 0 and a false truth value count as no entry and give 7, while the text "0" is an
    // answer and gives 0. Among numbers only exactly 1 is yes: 2 and 0.5 give 0.
    const struct {
        CellValue v;
        std::optional<int> want;
    } cases[] = {
        {text("Bəli:"), 1},
        {text(" YES "), 1},
        {text("HƏ"), 1},
        {text("x"), 1},
        {text("✓"), 1},
        {text("+"), 1},
        {text("true"), 1},
        {text("1"), 1},
        {integer(1), 1},
        {decimal(1.0), 1},
        {CellValue{CellValue::Kind::Truth, "", 1}, 1},
        {text("xeyr"), 0},
        {text("yox"), 0},
        {text("0"), 0},
        {integer(2), 0},
        {decimal(0.5), 0},
        {CellValue{}, 7},
        {integer(0), 7},
        {decimal(0.0), 7},
        {CellValue{CellValue::Kind::Truth, "", 0}, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(flag(c.v, 7), c.want) << cell_text(c.v);
}

}  // namespace
}  // namespace varokan
