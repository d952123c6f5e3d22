// The product sheet's titles: normalising, the alias table and the header row search.
#include "store/product_sheet.h"

#include <gtest/gtest.h>

#include "tests/store/sheet_files.h"

namespace varokan {
namespace product_sheet_test {  // named: its helpers share a batch with other tests

using testing::text_sheet_rows;

// The members of CellValue are filled in the order kind, text, integer, decimal. Each helper sets
// the one its kind uses and leaves the others empty or zero.
CellValue text(const std::string& t) { return {CellValue::Kind::Text, t}; }
CellValue integer(int64_t i) { return {CellValue::Kind::Integer, "", i}; }
CellValue decimal(double d) { return {CellValue::Kind::Decimal, "", 0, d}; }
// A truth value has no member of its own: it sits in the integer one as 1 or 0.
CellValue truth(bool b) { return {CellValue::Kind::Truth, "", b ? 1 : 0}; }

// Two readings of the same cell: cell_text keeps it as written, norm makes the form used for
// matching. Zero and false have a text ("0", "0.0", "False") but norm to nothing. The date shows
// both steps: the T becomes a space in the text, then norm drops the colons, so 09:30:00 ends as
// 093000.
TEST(ProductSheet, CellTextAndNorm) {
    const struct {
        CellValue v;
        std::string text, normed;
    } cases[] = {
        {CellValue{}, "", ""},
        {integer(1), "1", "1"},
        {integer(0), "0", ""},
        {decimal(1.0), "1.0", "1.0"},
        {decimal(0.5), "0.5", "0.5"},
        {decimal(12.75), "12.75", "12.75"},
        {decimal(0.0), "0.0", ""},
        {truth(true), "True", "true"},
        {truth(false), "False", ""},
        {text("  Alış   Qiyməti: "), "  Alış   Qiyməti: ", "alış qiyməti"},
        {text("Alış\u00a0qiyməti"), "Alış\u00a0qiyməti", "alış qiyməti"},
        {text(" :: "), " :: ", ""},
        {text("VAHİD"), "VAHİD", "vahid"},
        {text("FİRMALAR"), "FİRMALAR", "firmalar"},
        {CellValue{CellValue::Kind::DateTime, "2024-03-01T09:30:00", 0, 45352.4},
         "2024-03-01 09:30:00", "2024-03-01 093000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cell_text(c.v), c.text) << c.text;
        EXPECT_EQ(norm(c.v), c.normed) << c.text;
    }
    // Unlike norm, lat also folds the letters to plain Latin: ö to o, ə to e, Ş to s, İ to i.
    EXPECT_EQ(lat(text("Bölmə ŞİRNİYYAT")), "bolme sirniyyat");
}

TEST(ProductSheet, EveryExportTitleIsAnAliasOfItsField) {
    // The export's own column titles serve as the header row, so an exported sheet can be read
    // back without renaming anything.
    const auto header = find_header(text_sheet_rows({PRODUCT_XLSX_COLS}));
    ASSERT_EQ(header.row, 0u);
    // The whole map is compared, so an extra or shifted column fails as well. The supplier field
    // is not among these sixteen.
    const ColumnMap want = {{"barcode", 0},
                            {"name", 1},
                            {"category", 2},
                            {"unit", 3},
                            {"cost", 4},
                            {"price", 5},
                            {"min_stock", 6},
                            {"weighed", 7},
                            {"quick", 8},
                            {"discount_eligible", 9},
                            {"bonus_eligible", 10},
                            {"stock", 11},
                            {"plu", 12},
                            {"alt", 13},
                            {"wholesale_price", 14},
                            {"vat_eligible", 15}};
    EXPECT_EQ(header.columns, want);
}

TEST(ProductSheet, AliasTableHoldsEveryAliasOnce) {
    // Maps each alias to the key that claimed it first. A second emplace of the same alias returns
    // false, whether it repeats within one key or belongs to two.
    std::map<std::string, std::string> owner;
    size_t count = 0;
    for (const auto& [key, aliases] : ALIASES)
        for (const auto& alias : aliases) {
            ++count;
            // An alias has to be its own normal form, because titles are compared after norm.
            EXPECT_EQ(norm(alias), alias);
            EXPECT_TRUE(owner.emplace(alias, key).second) << alias;
        }
    // The totals pin the table: adding or dropping an alias or a key means changing these numbers
    // too.
    EXPECT_EQ(count, 124u);
    EXPECT_EQ(KEYS.size(), 17u);
}

// A header row of titles and the column each listed key must get (absent: -1).
TEST(ProductSheet, HeaderTitlesMapToFields) {
    const struct {
        std::vector<std::string> titles;
        // Columns left out here are not checked. The cases show that a better alias wins over an
        // earlier column ("Ad" at 1 beats "Mal" at 0, though "Mal" alone can be the name), and
        // that of two equal titles the first is taken.
        std::map<std::string, int> want;
    } cases[] = {
        {{"Barkod:", "Ad"}, {{"barcode", 0}, {"name", 1}}},
        {{"BARKOD", "Ad"}, {{"barcode", 0}}},
        {{" barkod ", "Ad", "Alış  qiyməti"}, {{"barcode", 0}, {"cost", 2}}},
        {{"Ad", "Alış\u00a0qiyməti"}, {{"cost", 1}}},
        {{"Ad", "VAHID"}, {{"unit", 1}}},
        {{"Ad", "VAHİD"}, {{"unit", 1}}},
        {{"Mal", "Ad"}, {{"name", 1}}},
        {{"Номенклатура", "Наименование"}, {{"name", 1}}},
        {{"Barkodlar", "Barkod", "Ad"}, {{"barcode", 1}}},
        {{"Номенклатура", "Группа номенклатуры", "Количество", "Цена"},
         {{"name", 0}, {"category", 1}, {"stock", 2}, {"price", 3}}},
        {{"Штрих-код", "Товар", "Ед. изм.", "Цена закупки", "Розничная цена", "Остаток",
          "Код весов", "Поставщик"},
         {{"barcode", 0},
          {"name", 1},
          {"unit", 2},
          {"cost", 3},
          {"price", 4},
          {"stock", 5},
          {"plu", 6},
          {"supplier", 7}}},
        {{"Ad", "Kateqoriya adı"}, {{"category", 1}}},
        {{"Ad", "Bölmə", "Qrup adı"}, {{"category", 1}}},
        {{"Ad", "ƏDV", "Topdan qiymət", "Çəki"},
         {{"vat_eligible", 1}, {"wholesale_price", 2}, {"weighed", 3}}},
        {{"Ad", "Ad"}, {{"name", 0}}},
        {{"Ad", "Məhsul"}, {{"name", 0}, {"category", -1}}},
    };
    for (const auto& c : cases) {
        const auto header = find_header(text_sheet_rows({c.titles}));
        // ASSERT ends the whole test at the first title row that is not recognised, so the cases
        // after it are not run.
        ASSERT_EQ(header.row, 0u) << c.titles[0];
        for (const auto& [key, col] : c.want) {
            const auto it = header.columns.find(key);
            // Absence is tested before the iterator is read, since end() must not be dereferenced.
            if (col < 0)
                EXPECT_EQ(it, header.columns.end()) << key;
            else if (it == header.columns.end())
                ADD_FAILURE() << key << " missing for " << c.titles[0];
            else
                EXPECT_EQ(it->second, static_cast<size_t>(col)) << key << " / " << c.titles[0];
        }
    }
}

TEST(ProductSheet, HeaderSearchSkipsReportLinesWithinTwentyRows) {
    // The report line, the lone "Qrup" and the empty row are passed over, yet they still count,
    // which puts the header at index 3.
    std::vector<std::vector<std::string>> sheet = {
        {"Hesabat: qalıqlar"}, {"Qrup", "", ""}, {}, {"Mal", "Qalıq", "Qiymət"}, {"Su", "3", "1"}};
    auto header = find_header(text_sheet_rows(sheet));
    EXPECT_EQ(header.row, 3u);
    EXPECT_EQ(header.columns, (ColumnMap{{"name", 0}, {"stock", 1}, {"price", 2}}));

    // Twenty filler rows take indexes 0 to 19, so the header at index 20 is just out of reach.
    // Removing one filler moves it to 19, the last row searched.
    std::vector<std::vector<std::string>> deep(20, {"hesabat"});
    deep.push_back({"Ad", "Qiymət"});
    header = find_header(text_sheet_rows(deep));
    EXPECT_FALSE(header.row);
    EXPECT_TRUE(header.columns.empty());
    deep.erase(deep.begin());
    EXPECT_EQ(find_header(text_sheet_rows(deep)).row, 19u);

    // Zeros, empty cells and blanks never match an alias.
    EXPECT_FALSE(find_header({{integer(0), CellValue{}, text("   ")}}).row);
}

TEST(ProductSheet, GenericSheetTitles) {
    // The start of the title decides, in any case and with or without a number, so "Listovka"
    // counts as generic through "List". An empty title does not.
    for (const char* t : {"Sheet1", "Лист1", "Vərəq1", "Sayfa1", "List2", "Listovka", "SHEET 3"})
        EXPECT_TRUE(generic_title(t)) << t;
    for (const char* t : {"Süd məhsulları", "Meyvə", "", "Şirniyyat"})
        EXPECT_FALSE(generic_title(t)) << t;
}

}  // namespace product_sheet_test
}  // namespace varokan
