// The model import on real workbooks: the header found among the first rows, rows grouped by
// model, numbers and sizes read, row and model errors, models without a price, the opening
// stock on one receipt, the dry run; and the template read back and imported.
#include <fstream>

#include "store/sheet_reader.h"
#include "store/zip_archive.h"
#include "tests/clothing/geyim_fixture.h"
#include "tests/clothing/workbook_maker.h"

namespace varokan::testing {
namespace {

// The rows in these tests are written by position against these nine columns: the sixth cell is
// the size, the seventh the quantity and the ninth the sale price.
const WorkbookRow HEADER = {"Model", "Kateqoriya", "Artikul", "Brend", "Rəng", "Ölçü", "Say", "Alış qiyməti", "Satış qiyməti"};
// Holds the place of a blank cell. Leaving the cell out instead would move the values after it one
// column to the left.
const WorkbookCell NONE;

class ModelImportTest : public GeyimTest {
  protected:
    // Each call writes to the same path, so a test that imports twice reads only its latest rows
    // from the workbook, while the store keeps what the earlier calls brought in.
    Record import(const std::vector<WorkbookRow>& rows, bool dry_run = false) {
        const std::string path = dir.file("modellər.xlsx");
        write_workbook(path, rows);
        return gy().gy_import_xlsx(path, "Anar", "anar", dry_run);
    }
    // The rows come by value, so the header goes into a copy. It becomes sheet row 1 and the first
    // model row is row 2.
    std::vector<WorkbookRow> with_header(std::vector<WorkbookRow> rows) {
        rows.insert(rows.begin(), HEADER);
        return rows;
    }
    // Looks a product up by its full name, so the caller has to spell the variant the way the
    // import names it, for example "Cins · 42" for a model without a colour.
    double stock_of(const std::string& name) {
        return number_of(store->conn().scalar("SELECT stock FROM products WHERE name = ?", {name}));
    }
};

TEST_F(ModelImportTest, ModelsVariantsAndOpeningStockOnOneReceipt) {
    // Polo must exist before the import: the "POLO" row then updates it whatever the case of the
    // letters, and needs no price of its own.
    const std::string known = shirt("Polo", "Ağ", "M");
    // Taken after Polo is created, so that the difference checked at the end counts only the
    // reloads caused by the import.
    const int64_t version = store->products_ver();
    // The first four rows differ in case or repeat a colour and size, yet belong to one model, and
    // their quantities add up. The dash counts as no quantity rather than an error. The last row
    // has no model name, so its 9 pieces are left out without a message.
    const Record result = import(with_header({
        {"Köynək Slim", "Köynək", "K-101", NONE, "Ağ", "M", 5.0, 20.0, 30.0},
        {"köynək slim", NONE, NONE, "Zara", "Ağ", "M", "3+2", NONE, NONE},
        {"Köynək Slim", NONE, NONE, NONE, "Qara", "xxxl", -1.0, NONE, NONE},
        {"Köynək Slim", NONE, NONE, NONE, "Qara", "xxxl", 4.0, NONE, NONE},
        {"Köynək Slim", NONE, NONE, NONE, "Qara", "xl", "—", NONE, NONE},
        {"Şərf ipək", "Şərf", NONE, NONE, "Bej", NONE, 10.0, "8", "15 ₼"},
        {"Cins", NONE, 101.0, NONE, NONE, 42.0, 2.0, NONE, "25,50"},
        {"POLO", NONE, NONE, NONE, "Qara", "M", 1.0, NONE, NONE},
        {"Qiymətsiz", NONE, NONE, NONE, "Ağ", "M", 1.0, NONE, NONE},
        {NONE, NONE, NONE, NONE, "Ağ", "M", 9.0, NONE, 9.0},
    }));
    // The new ones are Köynək Slim, Şərf ipək and Cins. Qiymətsiz is not counted, since a new
    // model without a sale price is only reported in no_price.
    EXPECT_EQ(result["models_new"], 3);
    EXPECT_EQ(result["models_upd"], 1);
    // Colours and sizes are crossed, so Köynək Slim gets six variants though its rows name only
    // three pairs. Polo adds just the one it lacked.
    EXPECT_EQ(result["variants"], 2 * 3 + 1 + 1 + 1);  // 2 colours × M, 3XL, xl; the scarf; jeans 42; Polo Qara M
    EXPECT_EQ(result["no_price"], Record::array({"Qiymətsiz"}));
    EXPECT_EQ(result["errors"], Record::array());
    // Quantities are merged per variant before the receipt is made: Ağ M, Qara 3XL, the scarf, the
    // jeans and Polo Qara M. The xl variant has nothing to receive and gets no line.
    EXPECT_EQ(result["stock_lines"], 5);
    EXPECT_DOUBLE_EQ(number_of(result["stock_qty"]), 10 + 3 + 10 + 2 + 1);
    // 5 from the first row and "3+2" from the second, which is read as a sum of 5, make 10.
    EXPECT_DOUBLE_EQ(stock_of("Köynək Slim · Ağ · M"), 10);
    // The rows for "xxxl" are stored under the size 3XL, and their quantities -1 and 4 leave 3. A
    // negative quantity is therefore a correction within the file, not an error.
    EXPECT_DOUBLE_EQ(stock_of("Köynək Slim · Qara · 3XL"), 3);
    EXPECT_DOUBLE_EQ(stock_of("Köynək Slim · Qara · xl"), 0);
    EXPECT_DOUBLE_EQ(stock_of("Şərf ipək · Bej"), 10);
    EXPECT_DOUBLE_EQ(stock_of("Cins · 42"), 2);
    EXPECT_DOUBLE_EQ(stock_of("Polo · Qara · M"), 1);
    const Record shirt_model = store->conn().query_one("SELECT * FROM gy_models WHERE name = 'Köynək Slim'");
    // The brand stands only in the model's second row: a blank cell in the first does not stop a
    // later row from filling it.
    EXPECT_EQ(shirt_model["brand"], "Zara");
    EXPECT_EQ(shirt_model["grid"], "geyim");
    // With no size in its row the scarf falls to the one-size grid, which is why its product name
    // ends with the colour.
    EXPECT_EQ(store->conn().scalar("SELECT grid FROM gy_models WHERE name = 'Şərf ipək'"), "tek");
    // A whole number is stored in the workbook as such: the article code 101.
    EXPECT_EQ(store->conn().scalar("SELECT code FROM gy_models WHERE name = 'Cins'"), "101");
    // "25,50" is text with a decimal comma and is read as 25.5.
    EXPECT_DOUBLE_EQ(number_of(store->conn().scalar("SELECT price FROM gy_models WHERE name = 'Cins'")), 25.5);
    // One receipt for the whole file, without a supplier; the scarf's lines cost 8.
    EXPECT_EQ(count("receipts"), 1);
    // The query has no condition, so it relies on the count just above having shown a single
    // receipt.
    const Record receipt = store->conn().query_one("SELECT * FROM receipts");
    EXPECT_EQ(receipt["invoice_no"], "İLKİN-QALIQ");
    EXPECT_EQ(text_of(receipt["supplier"]), "");
    EXPECT_TRUE(receipt["supplier_id"].is_null());
    EXPECT_EQ(receipt["note"], "Excel idxalı (modellər) — ilkin qalıq");
    EXPECT_EQ(count("receipt_items"), 5);
    // The 26 pieces are 10 + 3 + 10 + 2 + 1, the same sum as stock_qty.
    EXPECT_EQ(audit_details("Modellər Excel-dən idxal"), Texts{"yeni 3, yenilənən 1, ilkin qalıq 26 ədəd — Anar"});
    // The product list was read again twice, not once per model: after the models, and by
    // the receipt.
    EXPECT_LE(store->products_ver() - version, 2);
    (void)known;
}

TEST_F(ModelImportTest, RowErrorsNameSpreadsheetRowsAndTheRestIsImported) {
    // The title and the empty row count as sheet rows, so the header is row 3 and the first model
    // row is row 4. The bad quantity "abc" is then in row 5 and the bad price "15 azn" in row 6.
    const Record result = import({
        {"Qiymətlər 2026"},
        {},
        HEADER,
        {"Köynək", NONE, NONE, NONE, "Ağ", "M", 1.0, NONE, 30.0},
        {"Köynək", NONE, NONE, NONE, "Ağ", "L", "abc", NONE, NONE},
        {"Polo", NONE, "K-9", NONE, "Ağ", "M", 1.0, NONE, "15 azn"},
        {"Polo", NONE, NONE, NONE, "Ağ", "S", 1.0, NONE, 20.0},
        {"Şalvar", NONE, "K-9", NONE, "Ağ", "M", 1.0, NONE, 20.0},
    });
    // A bad number is reported by its row, a refused model by its name. Şalvar fails because Polo
    // already holds K-9: the bad price in row 6 did not cost that row its article code, and Polo
    // takes its price of 20 from row 7.
    EXPECT_EQ(result["errors"], Record::array({"5-ci sətir: rəqəm səhvdir", "6-ci sətir: rəqəm səhvdir",
                                               "Şalvar: Artikul K-9 artıq var"}));
    EXPECT_EQ(result["models_new"], 2);
    // The bad quantity's colour and size still went to the model.
    EXPECT_DOUBLE_EQ(stock_of("Köynək · Ağ · L"), 0);
    // The product is counted as well, because a stock of 0 alone does not show that the variant
    // was created.
    EXPECT_EQ(count("products WHERE name = 'Köynək · Ağ · L'"), 1);
    EXPECT_EQ(count("products WHERE name = 'Polo · Ağ · S'"), 1);
}

TEST_F(ModelImportTest, TheHeaderIsLookedForInTheFirstFifteenRows) {
    const std::string message = "Başlıq tapılmadı: «Model», «Rəng», «Ölçü», «Say», «Satış qiyməti» sütunları lazımdır "
                                "(Modellər → «Excel nümunə» faylına baxın).";
    // Fifteen filler rows push the header to row 16, one past the last row searched.
    std::vector<WorkbookRow> late(15, WorkbookRow{"qeyd"});
    late.push_back(HEADER);
    EXPECT_EQ(refusal([&] { import(late); }), message);
    // "Model" and "Say" together do not make a header, while "Model" and "Ölçü" do, as the imports
    // below show, even where the price heading is not recognised.
    EXPECT_EQ(refusal([&] { import({{"Model", "Say"}, {"Köynək", 1.0}}); }), message);
    EXPECT_EQ(refusal([&] { import({}); }), message);
    // There are no model rows here, so only the search for the header is tested. An empty text
    // from refusal means that nothing was refused.
    EXPECT_EQ(refusal([&] { import({{"SATIŞ QİYMƏTİ", "Model", "Ölçü"}}); }), "");
    // Each import from here on uses a new model name. A repeated one would be found in the store
    // and counted as an update, and an existing model is not listed in no_price.
    const Record colon = import({{"Model", "Ölçü", "Qiymət:"}, {"Köynək", "M", 30.0}});
    EXPECT_EQ(colon["models_new"], 1);
    // Spaces around the heading and the no-break space inside it do not matter; the price is read,
    // or the model would not be new.
    const Record spaced = import({{"Model", "Ölçü", "  Satış \u00a0 qiyməti "}, {"Polo", "M", 30.0}});
    EXPECT_EQ(spaced["models_new"], 1);
    // With "(AZN)" added the heading is not recognised as the price. The file is still accepted,
    // but its new model ends up in no_price.
    const Record unknown = import({{"Model", "Ölçü", "Satış qiyməti (AZN)"}, {"Şalvar", "M", 30.0}});
    EXPECT_EQ(unknown["no_price"], Record::array({"Şalvar"}));
    // The price heading in capitals is not matched either, so the 30 in that column is ignored.
    const Record capitals = import({{"Model", "Ölçü", "SATIŞ QİYMƏTİ"}, {"Kəmər", "M", 30.0}});
    EXPECT_EQ(capitals["no_price"], Record::array({"Kəmər"}));
}

TEST_F(ModelImportTest, ADryRunCountsAndWritesNothing) {
    shirt("Polo", "Ağ", "M");
    const int64_t products = count("products");
    const Record result = import(with_header({{"Polo", NONE, NONE, NONE, "Qara", "M", 3.0, NONE, NONE},
                                              {"Köynək", NONE, NONE, NONE, "Ağ", "M", 3.0, NONE, 30.0}}),
                                 true);
    // Models are sorted into new and existing as in a real run, but variants and stock lines stay
    // at 0 although both rows carry a quantity of 3.
    EXPECT_EQ(result["models_new"], 1);
    EXPECT_EQ(result["models_upd"], 1);
    EXPECT_EQ(result["variants"], 0);
    EXPECT_EQ(result["stock_lines"], 0);
    EXPECT_EQ(count("products"), products);
    EXPECT_EQ(count("receipts"), 0);
    EXPECT_TRUE(audit_details("Modellər Excel-dən idxal").empty());
    // This run is a real one. A header without rows is no error, and the import is logged even
    // with nothing to bring in.
    const Record empty = import({HEADER});
    EXPECT_EQ(empty["models_new"], 0);
    EXPECT_EQ(audit_details("Modellər Excel-dən idxal"), Texts{"yeni 0, yenilənən 0, ilkin qalıq 0 ədəd — Anar"});
}

TEST_F(ModelImportTest, SentBytesAreReadLikeAFile) {
    const std::string path = dir.file("sent.xlsx");
    write_workbook(path, with_header({{"Köynək", NONE, NONE, NONE, "Ağ", "M", 2.0, NONE, 30.0}}));
    // Binary mode keeps the bytes as they are; a platform that translates line ends in text mode
    // would damage the archive.
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes{std::string(std::istreambuf_iterator<char>(in), {})};
    // The path is empty, so the content comes from the bytes and the file type from the name,
    // whose ending may be in capitals. The next check sends the same bytes as a .pdf and is
    // refused on the name alone.
    EXPECT_EQ(gy().gy_import_xlsx("", nullptr, "", false, bytes, "Modellər.XLSX")["stock_lines"], 1);
    EXPECT_EQ(refusal([&] { gy().gy_import_xlsx("", nullptr, "", false, bytes, "modellər.pdf"); }),
              "Yalnız Excel faylı (.xlsx və ya .xls) yüklənə bilər");
    EXPECT_EQ(refusal([&] { gy().gy_import_xlsx("", nullptr, "", false, Bytes{}, "a.xlsx"); }), "Fayl göndərilməyib");
}

TEST_F(ModelImportTest, TheTemplateReadsBackAndImportsItsExamples) {
    const std::string path = dir.file("nümunə.xlsx");
    {
        // Something must already be at the path, so that the template has to replace it. The inner
        // block closes the stream before the template is written.
        std::ofstream old(path);
        old << "köhnə fayl";
    }
    gy().gy_xlsx_template(path);
    const std::vector<Sheet> sheets = _read_sheets(path);
    // This and the row count below are ASSERTs because the checks after them index into the sheet
    // and its rows.
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Modellər");
    ASSERT_GE(sheets[0].rows.size(), 5u);
    for (size_t c = 0; c < 9; ++c) EXPECT_EQ(sheets[0].rows[0][c].as_text(), clothing::GeyimStore::GY_XLSX_COLS[c]);
    EXPECT_EQ(sheets[0].rows[4][5].as_text(), "Tək ölçü");
    // The example quantity has to be stored as a whole number, not as text that only looks like
    // one.
    EXPECT_EQ(sheets[0].rows[1][6].kind, CellValue::Kind::Integer);
    const Record result = gy().gy_import_xlsx(path, "Anar", "anar", false);
    EXPECT_EQ(result["models_new"], 2);
    EXPECT_EQ(result["stock_lines"], 4);
    EXPECT_DOUBLE_EQ(number_of(result["stock_qty"]), 22);
    EXPECT_DOUBLE_EQ(stock_of("Şərf ipək · Bej"), 10);
    // A missing folder makes the writing fail, and the folder is not created on the way.
    EXPECT_ANY_THROW(gy().gy_xlsx_template(dir.file("yoxdur/nümunə.xlsx")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("yoxdur")));
}

TEST_F(ModelImportTest, TheTemplatesHeaderIsStyledWithItsWidthsAndFrozenRow) {
    const std::string path = dir.file("nümunə.xlsx");
    gy().gy_xlsx_template(path);
    // A workbook is a zip archive, so the formatting is checked in the XML parts themselves.
    const ZipReader zip(path);
    const std::string sheet = zip.read(zip.find("xl/worksheets/sheet1.xml"));
    const std::string styles = zip.read(zip.find("xl/styles.xml"));
    // The scrolling part starts at A2, which together with the frozen state keeps row 1 in view.
    EXPECT_NE(sheet.find("topLeftCell=\"A2\""), std::string::npos);
    EXPECT_NE(sheet.find("state=\"frozen\""), std::string::npos);
    // Widths as the writer stores them: the characters asked for and its cell padding.
    for (const char* width : {"28.7109375", "16.7109375", "12.7109375", "14.7109375", "22.7109375",
                              "10.7109375", "8.7109375", "13.7109375"})
        EXPECT_NE(sheet.find(std::string("width=\"") + width + "\""), std::string::npos) << width;
    EXPECT_NE(styles.find("<b/>"), std::string::npos);
    EXPECT_NE(styles.find("<color rgb=\"FFFFFFFF\"/>"), std::string::npos);
    EXPECT_NE(styles.find("patternType=\"solid\""), std::string::npos);
    // The colour is written as ARGB, so the leading FF means fully opaque.
    EXPECT_NE(styles.find("<fgColor rgb=\"FF10B981\"/>"), std::string::npos);
    EXPECT_NE(styles.find("horizontal=\"center\""), std::string::npos);
}

}  // namespace
}  // namespace varokan::testing
