// The weighed goods for the label scales: which products become scale items and in what
// order, the fields of an item and of its upload record, and the export files by brand
// (Rongta text, CSV bytes, XLSX cells read back).
#include "store/scale_items.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/scale_barcodes.h"
#include "store/sheet_reader.h"
#include "tests/store/store_fixture.h"
#include "tests/store/xlsx_readback.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;

// Builds product records, turns them into scale items and checks the items, their upload records
// and the exported files. The goods helper starts from a weighed product with price 1.0 and empty
// codes, and the given fields override or extend these defaults. One group of tests passes such
// records straight to the list and text functions. The other stores them first, so that archiving,
// the saved brand and the file path take part. Items depend on the program-wide barcode format,
// which both fixtures set back to prefix 22 and length 5 after each test.
Record goods(const std::string& name, const Record& fields) {
    Record p{{"name", name}, {"price", 1.0}, {"barcode", ""}, {"plu", ""}, {"weighed", 1}};
    for (const auto& [k, v] : fields.items()) p[k] = v;
    return p;
}

class ScaleItemsTest : public ::testing::Test {
  protected:
    void TearDown() override { set_scale_format("22", 5); }
};

TEST_F(ScaleItemsTest, OnlyWeighedGoodsWithAPluInPluTextOrder) {
    const Records list = {
        goods("Doqquz", {{"plu", "9"}}),
        goods("Plusuz", {{"barcode", "10004"}}),           // weighed, short code, no PLU
        goods("Ədədlə", {{"plu", "00077"}, {"weighed", 0}}),  // a PLU but sold by the piece
        goods("On", {{"plu", "10"}}),
        goods("Sıfırlı", {{"plu", "0012"}}),
        goods("Boşluq", {{"plu", "  "}}),
    };
    const Records items = scale_item_list(list);
    // PLUs are compared as text, so the order is "0012", "10", "9", where numeric order would give
    // 9, 10, 12. The field itself is still a number: "0012" becomes 12. A PLU of blanks counts as
    // no PLU.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["Name"], "Sifirli");
    EXPECT_EQ(items[0]["PLU No"], 12);
    EXPECT_EQ(items[1]["PLU No"], 10);
    EXPECT_EQ(items[2]["PLU No"], 9);
}

TEST_F(ScaleItemsTest, ItemFieldsAndUploadRecords) {
    struct Case {
        Record product;
        Record plu_no, item_code;
        std::string name, barcode;
        double price;
        long long qepik;
    } cases[] = {
        {goods("Şəkər tozu", {{"plu", "00012"}, {"price", 3.0}}), 12, 12, "Seker tozu", "2200012000007", 3.0, 300},
        // A short scale code in the barcode field is the item code; the barcode is made of it.
        {goods("Pendir", {{"plu", "7"}, {"barcode", "00345"}, {"price", 2.5}}), 7, 345, "Pendir", "2200345000002", 2.5, 250},
        // Money rounding: 1.005 is 1.01 manat, not the 1.00 of the binary value's half-even.
        {goods("Alma", {{"plu", "1"}, {"price", 1.005}}), 1, 1, "Alma", "2200001000001", 1.01, 101},
        {goods("Armud", {{"plu", "2"}, {"price", 2.675}}), 2, 2, "Armud", "2200002000000", 2.68, 268},
        {goods("Çox uzun adlı Azərbaycan qoz-fındıq qarışığı", {{"plu", "3"}}), 3, 3,
         "Cox uzun adli Azerbaycan qoz", "2200003000009", 1.0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product.dump());
        // Each product is listed alone, so the order of the list plays no part in these cases.
        const Records items = scale_item_list({c.product});
        ASSERT_EQ(items.size(), 1u);
        const Record& item = items[0];
        EXPECT_EQ(item["PLU No"], c.plu_no);
        EXPECT_EQ(item["Item Code"], c.item_code);
        // Azerbaijani letters become plain Latin ones and a long name is cut: the last case keeps
        // 28 characters, ending at "qoz".
        EXPECT_EQ(item["Name"], c.name);
        EXPECT_DOUBLE_EQ(item["Unit Price"].get<double>(), c.price);
        EXPECT_EQ(item["Unit"], "Weight");
        EXPECT_EQ(item["Department"], 1);
        // The barcode is the prefix, the item code padded to five digits, five zeros and the
        // EAN-13 check digit. For code 345 the digits 220034500000, weighted 1 and 3 in turn, sum
        // to 28, so the check digit is 2.
        EXPECT_EQ(item["Barcode"], c.barcode);
        EXPECT_EQ(item["Ad (orijinal)"], c.product["name"]);
        // The upload record is made from the item, not from the product. Its code is text without
        // leading zeros, and its price is a whole number of qepik: 1.005 is rounded to 1.01 first
        // and gives 101.
        const Record rec = scale_plu_of(item);
        EXPECT_EQ(rec, (Record{{"plu", c.plu_no}, {"code", text_of(c.item_code)}, {"name", c.name},
                               {"flag", "22"}, {"price_qepik", c.qepik}}));
    }
    std::vector<std::string> keys;
    const Records one = scale_item_list({goods("X", {{"plu", "5"}})});
    // The walk gives the keys in the order they are stored, so this compares the column order as
    // well as the names. The exports need that order to match their header.
    for (const auto& [k, v] : one[0].items()) keys.push_back(k);
    EXPECT_EQ(keys, std::vector<std::string>(SCALE_COLS.begin(), SCALE_COLS.end()));
}

TEST_F(ScaleItemsTest, ThePrefixGoesIntoFlagsAndRongtaTails) {
    const Records items = scale_item_list({goods("Alma", {{"plu", "12"}, {"price", 3.5}})});
    // The price is written in qepik, 3.5 as 350, and the prefix 22 stands after the field 4 that
    // follows the price.
    EXPECT_EQ(rongta_text(items), "12,Alma,12,12,07,350,4,22,0,000,15,0,0,000,0,1,0,0,0,0,4\r\n");
    set_scale_format("27", 5);
    EXPECT_EQ(rongta_text(scale_item_list({goods("Alma", {{"plu", "12"}, {"price", 3.5}})})),
              "12,Alma,12,12,07,350,4,27,0,000,15,0,0,000,0,1,0,0,0,0,4\r\n");
    // A one-digit prefix is padded to two digits in both outputs: 2 becomes "02".
    set_scale_format("2", 5);
    const Records two = scale_item_list({goods("Alma", {{"plu", "12"}})});
    EXPECT_EQ(scale_plu_of(two[0])["flag"], "02");
    EXPECT_NE(rongta_text(two).find(",4,02,0,000,"), std::string::npos);
}

TEST_F(ScaleItemsTest, RongtaNamesLoseWhatTheScaleCannotRead) {
    // Commas, semicolons and quotes are removed because the comma separates the fields of a line.
    // Cyrillic letters have no replacement here and vanish, along with the space they leave in
    // front. A name with nothing left still gets its line, with an empty field.
    const std::pair<std::string, std::string> cases[] = {
        {"Pendir, \"Qoyun\"; təzə", "Pendir Qoyun teze"},
        {"Сыр Alma", "Alma"},
        {",;\"Сыр", ""},
    };
    for (const auto& [name, want] : cases) {
        const std::string line = rongta_text(scale_item_list({goods(name, {{"plu", "4"}})}));
        // The text is cut where the two code fields and 07 begin, so what remains is the PLU, a
        // comma and the cleaned name.
        EXPECT_EQ(line.substr(0, line.find(",4,4,07,")), "4," + want) << name;
    }
}

TEST_F(ScaleItemsTest, CsvBytes) {
    const Records items = scale_item_list({
        goods("Alma", {{"plu", "1"}, {"price", 3.0}}),
        goods("Pendir; ağ", {{"plu", "2"}, {"price", 1.99}}),
        goods("Kolbasa \"Ev\"", {{"plu", "3"}, {"price", 2.5}}),
    });
    // The file starts with the UTF-8 byte order mark and separates fields with semicolons. A field
    // holding a semicolon or a quote is put in quotes, and quotes inside it are doubled. A whole
    // price keeps its decimal: 3.0, not 3.
    EXPECT_EQ(scale_csv_text(items),
              "\xEF\xBB\xBF"
              "PLU No;Item Code;Name;Unit Price;Unit;Department;Barcode;Ad (orijinal)\r\n"
              "1;1;Alma;3.0;Weight;1;2200001000001;Alma\r\n"
              "2;2;\"Pendir; ag\";1.99;Weight;1;2200002000000;\"Pendir; ağ\"\r\n"
              "3;3;\"Kolbasa \"\"Ev\"\"\";2.5;Weight;1;2200003000009;\"Kolbasa \"\"Ev\"\"\"\r\n");
}

// The store's operations over its active goods, the brand of this computer and the files.
class ScaleExport : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    void TearDown() override {
        set_scale_format("22", 5);
        StoreTest::TearDown();
    }
    std::string add(const Record& p) { return store->add_product(p); }
};

TEST_F(ScaleExport, BrandIsAKnownKeyElseRongta) {
    EXPECT_EQ(store->scale_brand(), "rongta");
    // The match is exact: "DIGI" in capitals is not a known key and gives the default, as an empty
    // value does.
    const std::pair<std::string, std::string> cases[] = {
        {"digi", "digi"}, {"cas", "cas"}, {"generic", "generic"}, {"", "rongta"}, {"DIGI", "rongta"}, {"x", "rongta"}};
    for (const auto& [stored, want] : cases) {
        store->set_meta("scale_brand", stored);
        EXPECT_EQ(store->scale_brand(), want) << stored;
    }
}

TEST_F(ScaleExport, NoWeighedGoodsWritesNoFileWhateverTheBrand) {
    // Two goods with a PLU are left out for different reasons: one is sold by the piece, the other
    // is weighed but archived.
    add(goods("Ədəd", {{"plu", "5"}, {"weighed", 0}}));
    const std::string old = add(goods("Köhnə", {{"plu", "6"}}));
    store->archive_products(Record::array({old}));
    EXPECT_TRUE(store->scale_items().empty());
    EXPECT_TRUE(store->scale_direct_items().empty());
    for (const char* brand : {"rongta", "cas", "generic"}) {
        const std::string path = dir.file(std::string(brand) + ".csv");
        try {
            store->export_scale_file(path, brand);
            // Reached only when the export did not throw. It records the failure and lets the loop
            // go on to the other brands.
            ADD_FAILURE() << brand;
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), NO_SCALE_GOODS);
        }
        EXPECT_FALSE(fs::exists(path)) << brand;
    }
    // An earlier file at the path stays as it was.
    const std::string kept = dir.file("kept.xlsx");
    write_file_atomic(kept, "old");
    // The check for goods has to come before the file is opened for writing, or the old content
    // would be lost.
    EXPECT_THROW(store->export_scale_file(kept, "generic"), ValidationError);
    EXPECT_EQ(read_file_bytes(kept), "old");
}

TEST_F(ScaleExport, TheBrandAndThePathChooseTheFile) {
    add(goods("Alma", {{"plu", "12"}, {"price", 3.5}}));
    add(goods("Armud", {{"plu", "3"}, {"price", 2.0}}));
    struct Case {
        std::string file, brand, starts;
    } cases[] = {
        {"r.csv", "rongta", "12,Alma,12,12,07,350,"},  // Rongta whatever the extension
        {"c.CSV", "cas", "\xEF\xBB\xBFPLU No;"},
        {"g.txt", "generic", "PK"},                     // an XLSX package whatever the extension
        {"d.xlsx", "digi", "PK"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.file);
        // The return value is the number of goods written, without the header row.
        EXPECT_EQ(store->export_scale_file(path, c.brand), 2) << c.file;
        EXPECT_EQ(read_file_bytes(path).substr(0, c.starts.size()), c.starts) << c.file;
    }
    // No brand given: this computer's brand.
    store->set_meta("scale_brand", "cas");
    const std::string own = dir.file("own.csv");
    EXPECT_EQ(store->export_scale_file(own), 2);
    EXPECT_EQ(read_file_bytes(own).substr(0, 3), "\xEF\xBB\xBF");
    // Direct-upload records follow the item list.
    const Records direct = store->scale_direct_items();
    // Text order again: "12" comes before "3", so Armud is second and its 2.0 becomes 200 qepik.
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[0]["plu"], 12);
    EXPECT_EQ(direct[1]["price_qepik"], 200);
}

TEST_F(ScaleExport, XlsxCellsTypesWidthsAndPriceFormat) {
    add(goods("Şəkər", {{"plu", "00012"}, {"price", 1.5}}));
    add(goods("Pendir", {{"plu", "00007"}, {"barcode", "00345"}, {"price", 3.0}}));
    const std::string path = dir.file("tərəzi.xlsx");
    ASSERT_EQ(store->export_scale_file(path, "generic"), 2);

    const std::vector<Sheet> sheets = _read_sheets(path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "PLU");
    ASSERT_EQ(sheets[0].rows.size(), 3u);
    EXPECT_EQ(sheets[0].rows[1][0].integer, 7);     // "00007" before "00012"
    EXPECT_EQ(sheets[0].rows[1][1].integer, 345);
    EXPECT_EQ(sheets[0].rows[2][2].text, "Seker");

    // The same file is opened with a second reader, because the checks below need cell styles,
    // text flags and column widths.
    const XlsxReadback book(path);
    const auto cells = book.cells("PLU");
    const char* header[] = {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(cells.at(header[i]).value, SCALE_COLS[i]);
        EXPECT_TRUE(cells.at(header[i]).look.bold) << header[i];
    }
    // PLU and price must be stored as numbers, so that a spreadsheet can sort and calculate with
    // them. The barcode in column G is text, which keeps its 13 digits exactly as written.
    EXPECT_FALSE(cells.at("A2").text);
    EXPECT_FALSE(cells.at("D2").text);
    EXPECT_EQ(cells.at("D2").look.num_format, "0.00");
    EXPECT_EQ(cells.at("D3").look.num_format, "0.00");
    EXPECT_TRUE(cells.at("G2").text);
    EXPECT_EQ(cells.at("G2").value, "2200345000002");
    EXPECT_TRUE(cells.at("H3").text);
    EXPECT_EQ(cells.at("H3").value, "Şəkər");
    const double widths[] = {8, 10, 30, 11, 9, 11, 16, 30};
    // Columns count from 1 in the workbook and from 0 in the array.
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(book.column_width("PLU", c), widths[c - 1]) << c;
}

TEST_F(ScaleExport, ATextPluMakesNoUploadRecords) {
    // The item is built by hand because the PLU has to be text that is no number. The record needs
    // a numeric PLU, so the conversion throws instead of sending a wrong one.
    const Records items = {Record{{"PLU No", "A1"}, {"Item Code", "1"}, {"Name", "X"}, {"Unit Price", 1.0}}};
    EXPECT_THROW(scale_plu_of(items[0]), ValidationError);
}

}  // namespace
}  // namespace varokan::testing
