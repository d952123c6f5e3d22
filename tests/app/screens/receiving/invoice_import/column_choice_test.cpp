/*
 * Checks how the columns of an invoice sheet are offered as menu entries and how the entries
 * picked there turn back into a column map. The cases build rows from the cell helpers, make a
 * ColumnChoice from them and a guess, and compare its titles, its first entry for a field and the
 * map from cur_cols. The letters are checked on their own, without a sheet.
 */
#include "app/screens/receiving/invoice_import/column_choice.h"

#include <gtest/gtest.h>

#include "tests/app/screens/receiving/invoice_import/invoice_cells.h"

namespace varokan::app {
namespace {

using namespace invoice_cells;

SheetRow cells(std::size_t n) { return SheetRow(n, text("x")); }

TEST(InvoiceColumnLetters, FollowTheSpreadsheetNames) {
    // 26 one-letter and 676 two-letter names make 702, so index 701 is still "ZZ" and 702 is the
    // first with three letters.
    const std::vector<std::pair<std::size_t, std::string>> cases{
        {0, "A"}, {25, "Z"}, {26, "AA"}, {29, "AD"}, {51, "AZ"}, {52, "BA"}, {59, "BH"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [j, letters] : cases) EXPECT_EQ(column_letters(j), letters) << j;
}

TEST(InvoiceColumnChoice, OffersOnlyTheColumnsOfTheFirst200Rows) {
    // The wider row has index 249, past the 200 rows looked at, so its columns D to F must not
    // appear.
    std::vector<SheetRow> rows(249, cells(3));
    rows.push_back(cells(6));  // the 250th row
    const ColumnChoice choice(rows, {});
    EXPECT_EQ(choice.width(), 3u);
    EXPECT_EQ(choice.titles(), (std::vector<std::string>{"—", "A", "B", "C"}));
    EXPECT_EQ(offered_width({}), 0u);
}

TEST(InvoiceColumnChoice, TitlesTakeTheTitleRowsCellsCutTo24Characters) {
    const std::string long_title = "Malın tam adı və xüsusiyyəti ilə";  // over 24 characters
    std::vector<SheetRow> rows{{text("  №  "), text("Malın adı"), decimal(12.5), integer(0), CellValue{},
                                text(long_title)},
                               cells(8)};
    const ColumnChoice choice(rows, {0, {{"name", 1}}});
    // Blanks are trimmed, and a 0 or an empty cell adds no title, which leaves D and E bare. The
    // cut counts characters and not UTF-8 bytes. G and H exist only because the second row is
    // wider.
    EXPECT_EQ(choice.titles(), (std::vector<std::string>{"—", "A: №", "B: Malın adı", "C: 12.5", "D", "E",
                                                         "F: Malın tam adı və xüsusiy", "G", "H"}));
    // Without a title row every column is its letters alone.
    const ColumnChoice bare(rows, {});
    // Entry 0 is "—", so index 2 is column 1.
    EXPECT_EQ(bare.titles()[2], "B");
    EXPECT_EQ(bare.first_entry("name"), "—");
}

TEST(InvoiceColumnChoice, MenusGiveTheMapAndKeepTheGuessedFieldsWithoutAMenu) {
    std::vector<SheetRow> rows{{text("Ad"), text("Say"), text("Qiymət"), text("Satış"), text("Seriya")}};
    const InvoiceColumns guess{0, {{"name", 0}, {"qty", 1}, {"cost", 2}, {"sale", 3}, {"series", 4}}};
    const ColumnChoice choice(rows, guess);
    std::map<std::string, std::string> shown;
    for (const MenuField& f : invoice_menu_fields()) shown[f.key] = choice.first_entry(f.key);
    EXPECT_EQ(shown["name"], "A: Ad");
    EXPECT_EQ(shown["barcode"], "—");
    // The first entries must give back the whole guess, or opening the window would already change
    // it.
    EXPECT_EQ(choice.cur_cols(shown), guess.cols);

    // "—" takes a guessed field out; its column again brings it back.
    shown["cost"] = "—";
    EXPECT_FALSE(choice.cur_cols(shown).count("cost"));
    shown["cost"] = "C: Qiymət";
    EXPECT_EQ(choice.cur_cols(shown).at("cost"), 2u);

    // The quantity menu on the sale column: both read it; the sale and series stay.
    shown["qty"] = "D: Satış";
    const InvoiceColumnMap both = choice.cur_cols(shown);
    EXPECT_EQ(both.at("qty"), 3u);
    EXPECT_EQ(both.at("sale"), 3u);
    EXPECT_EQ(both.at("series"), 4u);

    // With the name menu on "—" the map has no name.
    shown["name"] = "—";
    EXPECT_FALSE(choice.cur_cols(shown).count("name"));
}

}  // namespace
}  // namespace varokan::app
