// The product import on a store: a report-like workbook with title lines, Russian
// headers, group headings, a PLU, a shared barcode, a refused row and a debt sheet,
// imported by receipt, again, with "set", and replacing the catalogue after its plan.
#include "store/product_importer.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>

#include "store/barcode_rules.h"
#include "store/errors.h"
#include "store/product_import_table.h"
#include "tests/store/sheet_files.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using testing::TextSheet;

void write_book(const std::string& path,
                const std::vector<std::pair<std::string, TextSheet>>& sheets) {
    testing::write_xlsx_sheets(path, sheets);
}

// Six goods rows under a title line, an empty line and two group headings. Limonad repeats Kola's
// barcode 222, Çörək has a purchase price that is no number, and Duz has a negative stock. Pendir
// has neither barcode nor unit, but a PLU. The counts in the tests below follow from these rows,
// so a change here moves them.
const TextSheet GOODS = {
    {"Qalıqlar hesabatı"},
    {},
    {"Штрихкод", "Наименование", "Цена закупки", "Цена", "Остаток", "ПЛУ", "VAHİD", "Поставщик"},
    {"", "İçkilər"},
    {"111", "Su 0.5", "0,30", "0,60", "10", "", "ədəd", "Azərsu"},
    {"222", "Kola", "0,80", "1,50", "5", "", "ədəd", ""},
    {"", "Ərzaq"},
    {"", "Pendir", "5", "9", "2,5", "7", "", "Azərsu"},
    {"222", "Limonad", "1", "2", "3", "", "ədəd", "Südlü MMC"},
    {"333", "Çörək", "abc", "0,70", "4", "", "", ""},
    {"444", "Duz", "0,2", "0,4", "-2", "", "", ""},
};
// Two debts to write: a negative amount counts as one, a zero does not.
const TextSheet DEBTS = {{"Firma", "Borc"}, {"Azərsu", "150"}, {"Südlü MMC", "-20"}, {"Boş", "0"}};

class ProductImporterTest : public testing::StoreTest {
  protected:
    // Every test starts with an open store and the full workbook at this path. A test that needs
    // other rows writes over the same file, and the next run reads the new contents.
    void SetUp() override {
        StoreTest::SetUp();
        open();
        book = dir.file("mallar.xlsx");
        write_book(book, {{"Hesabat", GOODS}, {"Firmalar", DEBTS}});
    }
    ProductImportResult run(const std::string& mode, bool replace = false) {
        return import_products(*store, book, mode, replace, AUTHOR);
    }
    // Reads the table itself and not the store's list in memory, so a check through it sees what
    // was really written, archived goods included.
    Record product(const std::string& name) {
        return store->conn().query_one("SELECT * FROM products WHERE name = ?", {name});
    }
    // The text goes in after FROM, condition included. Opening debts are kept as receipts and are
    // known by this invoice number, so they also count in a plain count of receipts.
    int64_t opening_debts() { return count("receipts WHERE invoice_no = 'İLKİN-BORC'"); }
    std::string book;
    const Record AUTHOR = {{"user", "Admin Adminov"}, {"username", "admin"}};
};

TEST_F(ProductImporterTest, ReceiptImportCreatesGoodsReceiptsAndDebtsOnce) {
    const ProductImportResult r = run("receipt");
    // Six goods rows less the refused Çörək. Limonad is created too: its clash costs it the
    // barcode, not the row.
    EXPECT_EQ(r.created, 5);
    EXPECT_EQ(r.updated, 0);
    EXPECT_EQ(r.plu, 1);
    EXPECT_EQ(r.receipt_lines, 4);  // Duz's -2 brings nothing in
    EXPECT_EQ(r.debts, 2);
    EXPECT_FALSE(r.deleted);
    // The number in a message counts the goods rows of the joined table after one header row;
    // title lines and group headings are left out. Limonad is the fourth product, so it gets 5,
    // although it stands in the ninth row of the sheet.
    EXPECT_EQ(r.errors, (Texts{"Sətir 5: \"Limonad\" — barkod 222 faylda \"Kola\" malında da "
                               "var, bu malda yazılmadı",
                               "Sətir 6: \"Çörək\" — alış qiyməti rəqəm deyil"}));
    EXPECT_EQ(count("products WHERE name = 'Çörək'"), 0);

    const Record su = product("Su 0.5");
    EXPECT_EQ(su["category"], "İçkilər");
    EXPECT_EQ(su["unit"], "ədəd");
    EXPECT_DOUBLE_EQ(su["stock"].get<double>(), 10);
    EXPECT_DOUBLE_EQ(su["cost"].get<double>(), 0.3);
    const Record pendir = product("Pendir");
    EXPECT_EQ(pendir["category"], "Ərzaq");
    // The PLU cell "7" is filled up with zeros to five digits. It also makes the product a weighed
    // one, and with no unit given it is sold by kq.
    EXPECT_EQ(pendir["plu"], "00007");
    EXPECT_EQ(pendir["unit"], "kq");
    EXPECT_EQ(pendir["weighed"], 1);
    EXPECT_DOUBLE_EQ(pendir["stock"].get<double>(), 2.5);
    EXPECT_EQ(product("Limonad")["barcode"], "");
    // The negative figure is not taken into stock, but the product is created without a message
    // about it in this mode; the "set" mode reports it.
    EXPECT_DOUBLE_EQ(product("Duz")["stock"].get<double>(), 0);

    // One receipt per supplier text, in first-seen order.
    const Records receipts = store->conn().query(
        "SELECT supplier FROM receipts WHERE invoice_no = 'İLKİN-QALIQ' ORDER BY rowid");
    // Four lines fall into three receipts: Su and Pendir share Azərsu, Kola has no supplier and
    // gets a receipt of its own with an empty one, and Limonad belongs to Südlü MMC.
    ASSERT_EQ(receipts.size(), 3u);
    EXPECT_EQ(receipts[0]["supplier"], "Azərsu");
    EXPECT_EQ(receipts[1]["supplier"], "");
    EXPECT_EQ(receipts[2]["supplier"], "Südlü MMC");
    EXPECT_EQ(opening_debts(), 2);

    // The same workbook again: goods updated, debts not written twice and named.
    const ProductImportResult again = run("receipt");
    EXPECT_EQ(again.created, 0);
    // Limonad is found again although its barcode was never written, so a row without a usable
    // barcode is matched by its name and not created twice.
    EXPECT_EQ(again.updated, 5);
    EXPECT_EQ(again.debts, 0);
    EXPECT_EQ(opening_debts(), 2);
    ASSERT_GE(again.errors.size(), 2u);
    // The debts that were passed over are reported after the messages of the goods rows, so the
    // last message names the last firm of the debt sheet.
    EXPECT_NE(again.errors.back().find("Südlü MMC"), std::string::npos);
}

// The debt sheet's opening debts are a money move for administrators: a user who opens the
// products screen but is no administrator is refused the whole import (nothing written) as
// soon as the sheet holds a debt to write; a sheet without one, or none, imports as usual.
TEST_F(ProductImporterTest, TheDebtSheetIsWrittenForAnAdministratorOnly) {
    ASSERT_TRUE(store->add_user("oper", "pass11", "Operator", "Orxan").is_null());
    // The acting user is set on the store, apart from the author record that goes along with the
    // import. Both name the operator here.
    store->set_actor("oper", "Orxan");
    const Record operator_author = {{"user", "Orxan"}, {"username", "oper"}};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, TextSheet>> sheets;
        bool refused;
    };
    const Case cases[] = {
        {"with debts", {{"Hesabat", GOODS}, {"Firmalar", DEBTS}}, true},
        {"only zero debts", {{"Hesabat", GOODS}, {"Borclar", {{"Firma", "Borc"}, {"Boş", "0"}}}}, false},
        {"no debt sheet", {{"Hesabat", GOODS}}, false},
    };
    for (const Case& c : cases) {
        sql("DELETE FROM receipt_items");
        sql("DELETE FROM receipts");
        sql("DELETE FROM products");
        // The rows above were deleted straight in the database, which the store's list does not
        // notice. Without reading it again the next case would meet goods that are gone, and five
        // created would no longer hold.
        store->reload_products();
        const std::string path = dir.file(std::string(c.name) + ".xlsx");
        write_book(path, c.sheets);
        try {
            const ProductImportResult r = import_products(*store, path, "receipt", false, operator_author);
            EXPECT_FALSE(c.refused) << c.name;
            EXPECT_EQ(r.created, 5) << c.name;
            // Holds for both cases that pass: a zero amount is no debt to write, so a debt sheet
            // with nothing else in it needs no administrator.
            EXPECT_EQ(r.debts, 0) << c.name;
        } catch (const PermissionError& e) {
            EXPECT_TRUE(c.refused) << c.name;
            EXPECT_STREQ(e.what(), IMPORT_DEBTS_REFUSED);
            // The refusal has to leave no goods either, in the tables or in the list in memory,
            // although the goods sheet alone would have been allowed.
            EXPECT_EQ(count("products"), 0) << c.name;
            EXPECT_EQ(count("receipts"), 0) << c.name;
            EXPECT_EQ(store->products()->size(), 0u) << c.name;
        }
    }
    // An administrator acting writes them.
    store->set_actor("admin1", "Administrator");
    // This run reads the workbook from SetUp, which has the debt sheet. The goods of the last case
    // are still in the store and are merely updated; no debt was written before, so both are new.
    EXPECT_EQ(run("receipt").debts, 2);
}

TEST_F(ProductImporterTest, SetModeMakesStockTheFilesAndReportsBadFigures) {
    // Two receipts add up: Su 20, Kola 10, Pendir 5, Limonad 6. The "set" run brings them back to
    // 10, 5, 2.5 and 3, which makes four differences. Duz stays at 0, as its -2 is not carried
    // over.
    run("receipt");
    run("receipt");  // Su now has 20
    const ProductImportResult r = run("set");
    EXPECT_DOUBLE_EQ(product("Su 0.5")["stock"].get<double>(), 10);
    EXPECT_DOUBLE_EQ(product("Kola")["stock"].get<double>(), 5);
    EXPECT_EQ(r.inventory_lines, 4);  // Su, Kola, Pendir, Limonad had double the file's
    EXPECT_EQ(r.receipt_lines, 0);
    // Searched for among all messages, because the run also reports Limonad's barcode and Çörək's
    // price again.
    EXPECT_NE(std::find(r.errors.begin(), r.errors.end(),
                        "Sətir 7: \"Duz\" — mənfi qalıq (-2) keçirilmədi"),
              r.errors.end());
}

TEST_F(ProductImporterTest, SetModeCountsThroughOneStocktakeDocumentOfTheDifferences) {
    run("receipt");  // every stock is the file's now
    // Changed in the table, past the store. The old_stock of 7 expected below shows that the
    // difference is taken from the database figure and not from an older 5 in memory.
    sql("UPDATE products SET stock = 7 WHERE name = 'Kola'");
    const ProductImportResult r = run("set");
    // Su, Pendir and Limonad already have the file's stock, and goods without a difference get no
    // line.
    EXPECT_EQ(r.inventory_lines, 1);
    EXPECT_DOUBLE_EQ(product("Kola")["stock"].get<double>(), 5);
    const Records docs = store->conn().query("SELECT * FROM stock_docs WHERE kind = 'inventory'");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]["note"], "Excel idxalı — stok Excel-ə bərabərləşdirildi");
    EXPECT_EQ(docs[0]["user"], "Admin Adminov");
    EXPECT_EQ(docs[0]["username"], "admin");
    const Records lines = store->conn().query(
        "SELECT name, old_stock, counted FROM stock_doc_items WHERE doc_id = ?", {docs[0]["id"]});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Kola");
    EXPECT_DOUBLE_EQ(lines[0]["old_stock"].get<double>(), 7);
    EXPECT_DOUBLE_EQ(lines[0]["counted"].get<double>(), 5);

    // Nothing differs any more: no document, no line and no message of it.
    const ProductImportResult again = run("set");
    EXPECT_EQ(again.inventory_lines, 0);
    EXPECT_EQ(count("stock_docs"), 1);
    // The messages about the rows themselves come back on every run, so their number is compared
    // with the run before instead of with zero.
    EXPECT_EQ(again.errors.size(), r.errors.size());
}

TEST_F(ProductImporterTest, ReplaceAfterItsPlanKeepsOnlyTheFilesGoods) {
    run("receipt");
    // This product has no documents and can be deleted. The next one gets a receipt line, and
    // goods with a history are archived, so that their documents still have a product to point to.
    const std::string old = store->add_product(testing::product("Köhnə mal"));
    const std::string sold = store->add_product(testing::product("Satılmış mal"));
    store->add_receipt(Record::array(
        {{{"product_id", sold}, {"name", "Satılmış mal"}, {"quantity", 1}, {"cost", 1}}}));
    const int64_t before = count("products");

    const ProductImportPlan plan = plan_products_replace(*store, book);
    // The plan counts the goods rows of the file, Çörək among them, although its price keeps it
    // from being imported. The result's audit line gives the same 6.
    EXPECT_EQ(plan.in_file, 6);
    EXPECT_EQ(plan.to_delete, 1);
    EXPECT_EQ(plan.to_archive, 1);
    EXPECT_EQ(plan.delete_names, Texts{"Köhnə mal"});
    EXPECT_EQ(plan.archive_names, Texts{"Satılmış mal"});
    EXPECT_EQ(count("products"), before);
    // The order of the conditions matters: a directory_iterator on a folder that does not exist
    // throws, so the existence test has to come first. The empty braces stand for the end
    // iterator. The plan alone must not leave a copy of the database.
    EXPECT_FALSE(std::filesystem::exists(store->backup_dir()) &&
                 !std::filesystem::is_empty(store->backup_dir()) &&
                 std::any_of(std::filesystem::directory_iterator(store->backup_dir()), {},
                             [](const auto& e) {
                                 // A search from the back that starts at position 0 can match only
                                 // there, so this tests for a prefix.
                                 return e.path().filename().string().rfind("idxaldan_evvel_", 0) ==
                                        0;
                             }));

    const ProductImportResult r = run("set", true);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.archived, 1);
    EXPECT_EQ(count("products WHERE id = ?", {old}), 0);
    EXPECT_EQ(count("products WHERE id = ? AND archived = 1", {sold}), 1);
    EXPECT_EQ(audit_details("Mal idxalı (yalnız Excel-dəki mallar)"),
              Texts{"faylda 6 mal; silindi 1, arxivə düşdü 1"});
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(store->backup_dir()))
        copies += e.path().filename().string().rfind("idxaldan_evvel_market_", 0) == 0;
    // The replacing run leaves exactly one copy of the database, whatever the number of goods it
    // deletes or archives.
    EXPECT_EQ(copies, 1);
}

TEST_F(ProductImporterTest, FailureMidImportLeavesTheDatabaseAsItWas) {
    run("receipt");
    const int64_t products = count("products"), receipts = count("receipts");
    const double su_stock = product("Su 0.5")["stock"].get<double>();
    // Limonad exists after the first run, so the second one has to update it and meets the
    // trigger. ABORT undoes just the statement that fired it and leaves an open transaction as it
    // is, so the unchanged counts and stock below show that the import rolls back the rest itself.
    sql("CREATE TRIGGER boom BEFORE UPDATE ON products WHEN NEW.name = 'Limonad' "
        "BEGIN SELECT RAISE(ABORT, 'disk xətası'); END");
    EXPECT_ANY_THROW(run("receipt"));
    EXPECT_EQ(count("products"), products);
    EXPECT_EQ(count("receipts"), receipts);
    EXPECT_DOUBLE_EQ(product("Su 0.5")["stock"].get<double>(), su_stock);
    // The in-memory list is read again and holds nothing that was rolled back.
    EXPECT_FALSE(store->_bulk);
    // The store's list holds active goods only, so it is compared with the rows that are not
    // archived. Sizes alone could agree with stale figures, hence the look at Su's stock in the
    // list as well.
    EXPECT_EQ(static_cast<int64_t>(store->products()->size()),
              count("products WHERE archived = 0"));
    for (const Record& p : *store->products())
        if (p["name"] == "Su 0.5") EXPECT_DOUBLE_EQ(p["stock"].get<double>(), su_stock);
}

TEST_F(ProductImporterTest, RefusedRowUndoesItsReturnFromTheArchive) {
    run("none");
    sql("UPDATE products SET archived = 1 WHERE name = 'Duz'");
    // Finding an archived product in the file would bring it back, but a negative purchase price
    // refuses the row, with the same message as a text that is no number. Everything done for the
    // row has to go together, so Duz must be archived again afterwards.
    write_book(book, {{"Mallar", {{"Barkod", "Ad", "Alış qiyməti"}, {"444", "Duz", "-1"}}}});
    const ProductImportResult r = run("none");
    EXPECT_EQ(r.errors, Texts{"Sətir 2: \"Duz\" — alış qiyməti rəqəm deyil"});
    EXPECT_EQ(product("Duz")["archived"], 1);
}

TEST_F(ProductImporterTest, FileFailuresWriteNothing) {
    // In the second case the header is good, but the only row has no name, so the file holds no
    // goods. A replacement would then remove the whole catalogue, and it is stopped with an error
    // instead. The first case fails earlier, while the table is built.
    const struct {
        std::vector<std::pair<std::string, TextSheet>> sheets;
        bool replace;
        const char* message;
    } cases[] = {
        {{{"Mallar", {{"Qrup", "Qiymət"}, {"x", "1"}}}}, false, IMPORT_NO_NAME_COLUMN},
        {{{"Mallar", {{"Ad", "Qiymət"}, {"", "1"}}}},
         true,
         "Faylda mal tapılmadı — heç bir mal silinmədi."},
    };
    for (const auto& c : cases) {
        write_book(book, c.sheets);
        try {
            run("receipt", c.replace);
            ADD_FAILURE() << c.message;
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Nothing was imported before in this test, so zero means that the failed run created
        // nothing.
        EXPECT_EQ(count("products"), 0);
    }
}

// A legacy workbook gives every number as a decimal, truth values as 1 and 0 and dates as
// their serial days: a barcode stays its digits, a 1.0 flag is yes, a date column is passed by.
TEST_F(ProductImporterTest, LegacyWorkbookWithTruthValuesWholeNumbersAndDates) {
    // The script is Python, so its lines have to start at the margin. The extension is in
    // capitals, and the file must still be recognized as a legacy workbook.
    const std::string xls = testing::write_xls(dir.file("make.py"), dir.file("KÖHNƏ.XLS"), R"(
ws = wb.add_sheet('Mallar')
for c, t in enumerate(['Barkod', 'Ad', 'Qiymət', 'Stok', 'Çəki malı', 'Tez seçim', 'Endirimdə', 'Son tarix']):
    ws.write(0, c, t)
day = xlwt.easyxf(num_format_str='DD.MM.YYYY')
ws.write(1, 0, 4760000000016); ws.write(1, 1, 'Pendir'); ws.write(1, 2, 9.5); ws.write(1, 3, 12)
ws.write(1, 4, True); ws.write(1, 5, 1.0); ws.write(1, 6, False); ws.write(1, 7, datetime.date(2024, 1, 1), day)
ws.write(2, 0, 25); ws.write(2, 1, 'Su'); ws.write(2, 2, 1); ws.write(2, 3, 2.5)
ws.write(2, 4, False); ws.write(2, 5, 0); ws.write(2, 6, 'bəli'); ws.write(2, 7, datetime.date(2025, 6, 30), day)
)");
    // An empty path says that the workbook could not be made on this machine; the test is then
    // skipped and does not count as failed.
    if (xls.empty()) GTEST_SKIP() << "python3 with xlwt is not installed";
    const ProductImportResult r = import_products(*store, xls, "receipt", false, AUTHOR);
    EXPECT_EQ(r.created, 2);
    // No message at all: the date column is not a known field and must not be reported as a bad
    // figure.
    EXPECT_EQ(r.errors, Texts{});
    const Record pendir = product("Pendir");
    // The cell holds this as a double. Whole numbers below 2 to the power of 53 are exact there,
    // so all thirteen digits survive as long as no exponent or fraction is written out.
    EXPECT_EQ(pendir["barcode"], "4760000000016");
    EXPECT_DOUBLE_EQ(pendir["price"].get<double>(), 9.5);
    EXPECT_DOUBLE_EQ(pendir["stock"].get<double>(), 12);
    EXPECT_EQ(pendir["weighed"], 1);
    EXPECT_EQ(pendir["quick"], 1);
    EXPECT_EQ(pendir["discount_eligible"], 0);  // false is no entry: a new product's default
    const Record su = product("Su");
    EXPECT_EQ(su["barcode"], "25");
    EXPECT_EQ(su["weighed"], 0);
    EXPECT_EQ(su["quick"], 0);
    // A text answer in a column where the row above has a truth value: the flag is read cell by
    // cell, so the two may be mixed.
    EXPECT_EQ(su["discount_eligible"], 1);
    EXPECT_DOUBLE_EQ(su["stock"].get<double>(), 2.5);
    EXPECT_EQ(r.receipt_lines, 2);
}

TEST_F(ProductImporterTest, PluNumbersFromCellsAndLabelsWithTheirClashes) {
    // Holds PLU 00050 before the import, so that the file's "50" meets a product of the store;
    // Pendir's "7" and Brınza's "007" clash inside the file. The two kinds of clash have messages
    // of their own.
    Record held = testing::product("Kolbasa");
    held["plu"] = "00050";
    store->add_product(held);
    // A weight barcode with value 0, as printed for a scale item. Found in the barcode column, it
    // is read as the item code 123, which gives Şor the PLU 00123 and makes it a weighed product.
    const std::string label = make_weight_barcode("123", 0);
    write_book(book, {{"Mallar",
                       {{"Barkod", "Ad", "PLU"},
                        {label, "Şor", ""},
                        {"", "Pendir", "7"},
                        {"", "Brınza", "007"},
                        {"", "Ət", "50"},
                        {"", "Balıq", "1234567"}}}});
    const ProductImportResult r = run("none");
    EXPECT_EQ(product("Şor")["plu"], "00123");
    EXPECT_EQ(product("Şor")["weighed"], 1);
    EXPECT_EQ(product("Pendir")["plu"], "00007");
    // "007" and "7" are the same number once filled up to five digits. The first row keeps it, and
    // the later one is created without a PLU.
    EXPECT_EQ(product("Brınza")["plu"], "");
    EXPECT_EQ(product("Ət")["plu"], "");
    // The PLU was not written, but a number in that column still marks the product as weighed.
    EXPECT_EQ(product("Ət")["weighed"], 1);
    // Seven digits do not fit the five set for the scale barcode. The number is stored as it is,
    // with a message, and counts as written, which makes three with Şor and Pendir.
    EXPECT_EQ(product("Balıq")["plu"], "1234567");
    EXPECT_EQ(r.plu, 3);
    EXPECT_EQ(r.errors,
              (Texts{"Sətir 4: \"Brınza\" — PLU 00007 faylda \"Pendir\" malında da var, yazılmadı",
                     "Sətir 5: \"Ət\" — PLU 00050 proqramda \"Kolbasa\" malındadır, yazılmadı",
                     "Sətir 6: \"Balıq\" — PLU 1234567 7 rəqəmlidir, tərəzi barkodunda 5 rəqəm "
                     "seçilib (Ayarlar → Etiket və tərəzi)"}));
}

TEST_F(ProductImporterTest, ARowTheStoreRefusesLeavesItsMessageAndNothingElse) {
    // The price of 99999999999 is above the store's limit of 1000000000, so the refusal comes from
    // the store and not from the number reader. The row also has a PLU and a stock, which must not
    // outlive it.
    write_book(book, {{"Mallar",
                       {{"Ad", "Satış qiyməti", "PLU", "Stok"},
                        {"Nəhəng", "99999999999", "9", "4"},
                        {"Adi", "1", "", "2"}}}});
    const ProductImportResult r = run("receipt");
    EXPECT_EQ(r.created, 1);
    // No PLU was written, and this is given as no value, not as 0: the refused row's 9 does not
    // count, and Adi has none.
    EXPECT_EQ(r.plu, std::nullopt);
    EXPECT_EQ(r.receipt_lines, 1);
    ASSERT_EQ(r.errors.size(), 1u);
    // Only the row and the name are compared, since the rest of the message is the store's own
    // text.
    EXPECT_EQ(r.errors[0].rfind("Sətir 2: \"Nəhəng\" — ", 0), 0u) << r.errors[0];
    EXPECT_EQ(count("products WHERE name = 'Nəhəng'"), 0);
}

}  // namespace
}  // namespace varokan
