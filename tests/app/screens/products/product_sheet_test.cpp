// The exported product workbook read back cell by cell through the store's own sheet
// reader, with its styles, widths and frozen title row read from the package's parts.
#include "app/screens/products/product_sheet.h"

#include <gtest/gtest.h>

#include "store/sheet_reader.h"
#include "tests/app/screens/products/zip_entries.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

using Kind = CellValue::Kind;

class ProductSheetLayout : public varokan::testing::StoreTest {
  protected:
    std::vector<Sheet> exported(const Records& products, int64_t expected) {
        path = dir.file("mallar.xlsx");
        EXPECT_EQ(write_product_sheet(products, path), expected);
        return _read_sheets(path);
    }
    std::string part(const std::string& name) {
        const auto bytes = varokan::testing::zip_entry(path, name);
        EXPECT_TRUE(bytes.has_value()) << name;
        return bytes.value_or("");
    }
    std::string path;
};

// What a cell of the exported sheet reads back as, in one text: "" empty, a number's digits.
std::string shown(const SheetRow& row, size_t col) {
    if (col >= row.size()) return "";
    const CellValue& v = row[col];
    if (v.kind == Kind::Empty) return "";
    if (v.kind == Kind::Text) return v.text;
    return v.as_text();
}

TEST_F(ProductSheetLayout, AnEmptyCatalogueGivesTheTitlesAndTheNotes) {
    const auto sheets = exported({}, 0);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "Mallar");
    ASSERT_EQ(sheets[0].rows.size(), 1u);
    ASSERT_EQ(sheets[0].rows[0].size(), 16u);
    EXPECT_EQ(shown(sheets[0].rows[0], 0), "Barkod");
    EXPECT_EQ(shown(sheets[0].rows[0], 15), product_sheet_titles().back());
    EXPECT_EQ(sheets[1].name, "Qeyd");
    ASSERT_EQ(sheets[1].rows.size(), 5u);
    EXPECT_EQ(shown(sheets[1].rows[0], 0), "İdxal qaydası:");
    EXPECT_EQ(shown(sheets[1].rows[2], 0),
              "• \"Çəki malı\", \"Tez seçim\", \"Endirimdə\" sütunlarına bəli / xeyr yazın.");
    EXPECT_EQ(shown(sheets[1].rows[4], 0),
              "  stok sütunundakı miqdar üçün avtomatik mal qəbulu qaiməsi yaradılır.");
}

TEST_F(ProductSheetLayout, RowsSortByCodePointAndCarryTheColumnsValues) {
    const Records goods = {
        {{"name", "Şam"}, {"category", "digər"}, {"unit", "ədəd"}, {"cost", 1}, {"price", 2},
         {"min_stock", 0}, {"stock", 0}},
        {{"name", "Alma"}, {"category", "Çay"}, {"unit", "ədəd"}, {"cost", 1}, {"price", 2},
         {"min_stock", 0}, {"stock", 0}},
        {{"name", "Kibrit"}, {"category", "Digər"}, {"unit", "ədəd"}, {"cost", 0.123456789},
         {"price", 0.5}, {"min_stock", 3}, {"stock", 7.25}, {"barcode", "0012"},
         {"plu", "00042"}, {"alt_barcodes", "111; 222 ,111"}, {"wholesale_price", 0.5},
         {"weighed", 1}, {"quick", 2}, {"discount_eligible", 0}, {"vat_eligible", 0}},
        {{"name", "Kibrit"}, {"category", "Digər"}, {"unit", "kq"}, {"cost", 1}, {"price", 2},
         {"min_stock", 0}, {"stock", 0}, {"wholesale_price", 0}, {"bonus_eligible", 0}},
        {{"name", "Zəy"}, {"category", "Zövq"}, {"unit", "ədəd"}, {"cost", 1}, {"price", 2},
         {"min_stock", 0}, {"stock", 0}},
    };
    const auto sheets = exported(goods, 5);
    const auto& rows = sheets.at(0).rows;
    ASSERT_EQ(rows.size(), 6u);
    // "Digər" < "Zövq" < "digər" < "Çay": code points, case kept; equal keys keep list order.
    const Texts order = {"Digər/ədəd", "Digər/kq", "Zövq/ədəd", "digər/ədəd", "Çay/ədəd"};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(shown(rows[i + 1], 2) + "/" + shown(rows[i + 1], 3), order[i]) << i;

    const SheetRow& full = rows[1];
    const Texts values = {"0012", "Kibrit", "Digər", "ədəd", "0.123456789", "0.5", "3", "bəli",
                          "bəli", "", "bəli", "7.25", "00042", "111, 222", "0.5", "ƏDV-siz"};
    for (size_t c = 0; c < values.size(); ++c) EXPECT_EQ(shown(full, c), values[c]) << c;
    EXPECT_EQ(full[4].kind, Kind::Decimal);  // numbers stay numbers, all their decimals kept
    EXPECT_EQ(full[0].kind, Kind::Text);     // a barcode stays text, leading zeros and all

    // Missing flags: weighed and quick clear, discount and bonus and VAT set.
    const SheetRow& bare = rows[4];
    const Texts flags = {"", "", "bəli", "bəli"};
    for (size_t c = 0; c < flags.size(); ++c) EXPECT_EQ(shown(bare, 7 + c), flags[c]) << c;
    EXPECT_EQ(shown(bare, 15), "18%");
    for (size_t c : {0u, 12u, 13u, 14u}) EXPECT_EQ(shown(bare, c), "") << c;
    EXPECT_EQ(shown(rows[2], 10), "");  // bonus 0
    EXPECT_EQ(shown(rows[2], 14), "");  // wholesale 0 gives an empty cell
}

TEST_F(ProductSheetLayout, TitleStyleWidthsAndTheFrozenTitleRow) {
    exported({{{"name", "Su"}, {"category", "İçki"}, {"unit", "ədəd"}, {"cost", 0.3},
               {"price", 0.6}, {"min_stock", 0}, {"stock", 1}}},
             1);
    const std::string sheet = part("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("topLeftCell=\"A2\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("ySplit=\"1\""), std::string::npos);
    // Fifteen widths (A..O), none for P; the spreadsheet stores each width a little wider.
    size_t cols = 0;
    for (size_t at = sheet.find("<col "); at != std::string::npos; at = sheet.find("<col ", at + 1))
        ++cols;
    EXPECT_EQ(cols, 15u);
    EXPECT_NE(sheet.find("min=\"15\" max=\"15\""), std::string::npos);
    EXPECT_EQ(sheet.find("min=\"16\" max=\"16\""), std::string::npos);
    // Empty cells of the text and money columns still carry their formats.
    EXPECT_NE(sheet.find("<c r=\"A2\" s="), std::string::npos);
    EXPECT_NE(sheet.find("<c r=\"O2\" s="), std::string::npos);
    const std::string styles = part("xl/styles.xml");
    for (const char* piece : {"FF10B981", "FFFFFFFF", "Arial", "#,##0.00", "<b/>",
                              "horizontal=\"center\""})
        EXPECT_NE(styles.find(piece), std::string::npos) << piece;
    const std::string notes = part("xl/worksheets/sheet2.xml");
    EXPECT_NE(notes.find("width=\"100.7"), std::string::npos) << notes;
}

}  // namespace
}  // namespace varokan::app
