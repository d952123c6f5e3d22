// Posting returns to suppliers, write-offs and stocktakes: stock, lines, totals and the
// supplier's balance in the database; every refusal before anything is written.
#include <gtest/gtest.h>

#include "store/errors.h"
#include "store/warehouse_stock.h"
#include "tests/store/stock_fixture.h"

namespace varokan {
namespace {

using testing::StockFixture;

// Posts supplier returns, write-offs and stocktakes through add_stock_doc and compares the stored
// document with the product rows it changed. Returns and write-offs take a quantity out, giving a
// negative delta, while a stocktake's delta is the counted figure minus the stock of the place
// counted. SetUp provides milk at 2.5 and bread at 10, with costs 1.5 and 0.4, and a supplier; the
// item and counted helpers build the lines. The closing table runs refused inputs and then checks
// that no document, line or stock change was left behind.
class StockPostingTest : public StockFixture {
  protected:
    void SetUp() override {
        StockFixture::SetUp();
        milk = goods("Süd", 2.5, 1.5, 0, "litr");
        bread = goods("Çörək", 10, 0.4, 0, "ədəd");
        supplier = text_of(store->add_supplier("Kənd Süd MMC")[0]);
    }
    Record doc(const std::string& id) { return store->get_stock_doc(id); }
    // A discarded value marks "no cost given" and leaves the key out of the line. Null could not
    // serve as the mark, because it is itself a value that a caller may pass as a cost.
    static Record item(const std::string& pid, const Record& quantity,
                       const Record& cost = Record::value_t::discarded) {
        Record it{{"product_id", pid}, {"quantity", quantity}};
        if (!cost.is_discarded()) it["cost"] = cost;
        return it;
    }
    // A stocktake line states what was found on the shelf, not a change; the store works out the
    // difference.
    static Record counted(const std::string& pid, const Record& value) {
        return Record{{"product_id", pid}, {"counted", value}};
    }
    std::string milk, bread, supplier;
};

TEST_F(StockPostingTest, AReturnTakesTheGoodsOutAndLowersTheDebtToTheSupplier) {
    // Taken before posting, so the later check can show that the product version moved on with the
    // stock.
    const int64_t version = store->products_ver();
    // The lines cover a missing cost, a quantity typed as text and a cost with more than four
    // decimals; the note has spaces to be trimmed.
    const std::string id = store->add_stock_doc(
        "supplier_return", Record::array({item(milk, 2.5), item(bread, "3", 1.23456)}), supplier,
        "", "  köhnə partiya ", "Nigar", "nigar");
    EXPECT_EQ(id.size(), 12u);
    // Taking out exactly the whole stock is allowed and leaves 0.
    EXPECT_DOUBLE_EQ(column(milk, "stock"), 0);
    EXPECT_DOUBLE_EQ(column(bread, "stock"), 7);
    EXPECT_DOUBLE_EQ(column(bread, "cost"), 0.4);  // posting never changes a cost
    EXPECT_GT(store->products_ver(), version);
    const Record d = doc(id);
    EXPECT_EQ(d["doc_no"], "1");
    EXPECT_EQ(d["supplier_id"], supplier);
    EXPECT_EQ(d["supplier"], "Kənd Süd MMC");
    EXPECT_EQ(d["note"], "köhnə partiya");
    EXPECT_EQ(d["status"], "completed");
    EXPECT_EQ(d["user"], "Nigar");
    EXPECT_EQ(d["location"], "");
    // Each line is rounded to two decimals before the sum: 3 × 1.2346 = 3.7038 counts as 3.70, and
    // with 3.75 the total is 7.45.
    EXPECT_DOUBLE_EQ(d["total"].get<double>(), 7.45);  // 3.75 + 3 × 1.2346 = 3.70
    const Record& l0 = d["items"][0];
    EXPECT_DOUBLE_EQ(l0["quantity"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(l0["delta"].get<double>(), -2.5);
    EXPECT_DOUBLE_EQ(l0["cost"].get<double>(), 1.5);  // no cost given: the product's
    EXPECT_DOUBLE_EQ(l0["old_stock"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(l0["new_stock"].get<double>(), 0);
    // Counted stays null outside stocktakes, because 0 is a real count.
    EXPECT_TRUE(l0["counted"].is_null());
    // Unit costs are kept to four decimals, so 1.23456 becomes 1.2346.
    EXPECT_DOUBLE_EQ(d["items"][1]["cost"].get<double>(), 1.2346);
    EXPECT_DOUBLE_EQ(d["items"][1]["total"].get<double>(), 3.7);
    EXPECT_DOUBLE_EQ(store->supplier_balance(supplier)["returns"].get<double>(), 7.45);
    // Nothing was bought from this supplier, so the return alone takes the debt below zero.
    EXPECT_DOUBLE_EQ(store->supplier_balance(supplier)["debt"].get<double>(), -7.45);
    // An ordinary posting leaves no audit entry under this title.
    EXPECT_TRUE(audit_details("Firmaya qaytarma").empty());
}

TEST_F(StockPostingTest, AnInactiveSupplierTakesReturnsAndAnEmptyCostMeansTheProducts) {
    // Goods may still have to go back after the shop stops buying, so a supplier switched off is
    // accepted.
    sql("UPDATE suppliers SET active = 0 WHERE id = ?", {supplier});
    // Empty text as a cost is treated like a missing one and falls back to the product's 0.4, not
    // to 0.
    const std::string id =
        store->add_stock_doc("supplier_return", Record::array({item(bread, 1, "")}), supplier);
    EXPECT_DOUBLE_EQ(doc(id)["items"][0]["cost"].get<double>(), 0.4);
}

TEST_F(StockPostingTest, AWriteOffKeepsItsReasonAndNoSupplier) {
    // A supplier is passed on purpose: a write-off drops it, so the document cannot touch that
    // supplier's balance.
    const std::string id = store->add_stock_doc("writeoff", Record::array({item(bread, 0.5)}),
                                                supplier, "", "  xarab olub  ");
    const Record d = doc(id);
    EXPECT_EQ(d["note"], "xarab olub");
    EXPECT_TRUE(d["supplier_id"].is_null());
    EXPECT_EQ(d["supplier"], "");
    EXPECT_DOUBLE_EQ(column(bread, "stock"), 9.5);
    EXPECT_DOUBLE_EQ(d["total"].get<double>(), 0.2);
}

TEST_F(StockPostingTest, ACountSetsStockToTheCountedQuantity) {
    const std::string tea = goods("Çay", 3, 2);
    // The counts are a zero, which is a valid result, a text equal to the stock, and a figure with
    // a stray fourth decimal.
    const std::string id = store->add_stock_doc(
        "inventory",
        Record::array({counted(tea, 0), counted(milk, "2.5"), counted(bread, 10.0004 + 1)}));
    const Record d = doc(id);
    ASSERT_EQ(d["items"].size(), 2u);  // the milk count equals the stock: no line
    const Record& l0 = d["items"][0];
    // Quantity is the size of the difference without a sign; delta beside it carries the
    // direction.
    EXPECT_DOUBLE_EQ(l0["quantity"].get<double>(), 3);
    EXPECT_DOUBLE_EQ(l0["delta"].get<double>(), -3);
    EXPECT_DOUBLE_EQ(l0["old_stock"].get<double>(), 3);
    EXPECT_DOUBLE_EQ(l0["new_stock"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(l0["counted"].get<double>(), 0);
    // A shortage has a negative total, -3 × 2, so losses and surpluses offset each other in the
    // document's total.
    EXPECT_DOUBLE_EQ(l0["total"].get<double>(), -6);
    EXPECT_DOUBLE_EQ(d["items"][1]["counted"].get<double>(), 11);  // 11.0004 taken as 11
    EXPECT_DOUBLE_EQ(d["total"].get<double>(), -5.6);              // -6 + 1 × 0.4
    EXPECT_DOUBLE_EQ(column(tea, "stock"), 0);
    EXPECT_DOUBLE_EQ(column(bread, "stock"), 11);
    EXPECT_DOUBLE_EQ(column(milk, "stock"), 2.5);
}

TEST_F(StockPostingTest, InWarehouseModeACountMeasuresItsPlace) {
    store->set_meta("warehouse_on", "1");
    // Stock is the whole amount and includes the warehouse part: 10 with 6 in the warehouse leaves
    // 4 on the shop floor.
    const std::string a = goods("Un", 10, 1, 6, "kq");
    const std::string b = goods("Düyü", 10, 1, 6, "kq");
    // Counting 3 on the floor is measured against 4, giving -1. The whole stock falls to 9 and the
    // warehouse part stays at 6.
    const std::string floor = store->add_stock_doc("inventory", Record::array({counted(a, 3)}),
                                                   nullptr, "", "", "", "", "store");
    EXPECT_DOUBLE_EQ(doc(floor)["items"][0]["delta"].get<double>(), -1);
    EXPECT_DOUBLE_EQ(doc(floor)["items"][0]["old_stock"].get<double>(), 4);
    EXPECT_EQ(doc(floor)["location"], "store");
    EXPECT_DOUBLE_EQ(column(a, "stock"), 9);
    EXPECT_DOUBLE_EQ(column(a, "wh_stock"), 6);
    // A warehouse count of 8 against 6 gives +2, which must be added to both columns, or the floor
    // would seem to lose 2.
    const std::string back = store->add_stock_doc("inventory", Record::array({counted(b, 8)}),
                                                  nullptr, "", "", "", "", "wh");
    EXPECT_DOUBLE_EQ(doc(back)["items"][0]["delta"].get<double>(), 2);
    EXPECT_DOUBLE_EQ(doc(back)["items"][0]["old_stock"].get<double>(), 6);
    EXPECT_EQ(doc(back)["location"], "wh");
    EXPECT_DOUBLE_EQ(column(b, "stock"), 12);
    EXPECT_DOUBLE_EQ(column(b, "wh_stock"), 8);
    // A write-off takes from the shop floor first, the rest from the warehouse.
    const std::string c = goods("Makaron", 10, 1, 8, "ədəd");
    // The floor holds 10 - 8 = 2, so 2 of the 5 come from there and 3 from the warehouse, taking
    // it from 8 to 5.
    store->add_stock_doc("writeoff", Record::array({item(c, 5)}), nullptr, "", "cırılıb");
    EXPECT_DOUBLE_EQ(column(c, "stock"), 5);
    EXPECT_DOUBLE_EQ(column(c, "wh_stock"), 5);
    // What is left is all in the warehouse: 5 in stock, 5 of them there, 0 on the floor.
    EXPECT_DOUBLE_EQ(store_qty(*store->product_by_id(c)), 0);
}

TEST_F(StockPostingTest, WithWarehouseModeOffACountTakesTheWholeStock) {
    const std::string a = goods("Un", 10, 1, 6, "kq");
    // With the mode off, the place passed is ignored and stored as empty. The count of 8 is
    // compared with the whole 10, giving -2, not with the 6 in the warehouse.
    const std::string id = store->add_stock_doc("inventory", Record::array({counted(a, 8)}),
                                                nullptr, "", "", "", "", "wh");
    EXPECT_DOUBLE_EQ(doc(id)["items"][0]["delta"].get<double>(), -2);
    EXPECT_EQ(doc(id)["location"], "");
    // The warehouse part is left as it was, even though the count named it.
    EXPECT_DOUBLE_EQ(column(a, "wh_stock"), 6);
}

TEST_F(StockPostingTest, NumbersAreGivenWhenBlankAndKeptTrimmedWhenTyped) {
    const Record one = Record::array({item(bread, 1)});
    EXPECT_EQ(doc(store->add_stock_doc("writeoff", one, nullptr, "   ", "a"))["doc_no"], "1");
    EXPECT_EQ(doc(store->add_stock_doc("writeoff", one, nullptr, " A-7 ", "a"))["doc_no"], "A-7");
    // A typed number may repeat; it is not a unique key.
    EXPECT_EQ(doc(store->add_stock_doc("writeoff", one, nullptr, "A-7", "a"))["doc_no"], "A-7");
    // Null asks for a number just as blank text does. The digits of A-7 count as 7, so the next is
    // 8, not 4 as the number of documents would suggest.
    EXPECT_EQ(doc(store->add_stock_doc("writeoff", one, nullptr, nullptr, "a"))["doc_no"], "8");
    // Stocktakes have a number series of their own. The write-offs left bread at 6, so a count of
    // 1 differs and is posted.
    EXPECT_EQ(doc(store->add_stock_doc("inventory", Record::array({counted(bread, 1)})))["doc_no"],
              "1");
}

TEST_F(StockPostingTest, TheUserActingOnTheStoreIsWhoPostedIt) {
    store->set_actor("admin1", "Admin Bir");
    // The names passed at the end lose to the actor set on the store, so a caller cannot post
    // under another name.
    const std::string id = store->add_stock_doc("writeoff", Record::array({item(bread, 1)}),
                                                nullptr, "", "a", "Başqa Ad", "basqa");
    EXPECT_EQ(doc(id)["user"], "Admin Bir");
    EXPECT_EQ(doc(id)["username"], "admin1");
}

// Runs through one refusal after another and checks the wording in full, since the message has to
// name the product and the limit.
TEST_F(StockPostingTest, BadInputIsRefusedBeforeAnythingIsWritten) {
    const std::string gone = goods("Köhnə", 5, 1);
    // An archived product is refused with the same message as an unknown id.
    store->archive_products(Record::array({gone}));
    // A stock of seven digits shows that the message prints it in full and not in exponent form.
    const std::string plenty = goods("Mismar", 1234567, 0.01);
    // Stands for a barcode scanned into a number field; it is finite and so has to be stopped by
    // the upper limit.
    const double barcode = 4760001234567.0;
    struct Case {
        const char* kind;
        Record items;
        Record supplier_id;
        Record note;
        std::string message;
    };
    // A null Record, used for a supplier or a note that is not given.
    const Record nothing;
    // Several cases put a valid line before the bad one, so a line written while the rest was
    // still being checked would show up below. Quantities are rounded to three decimals: 0.0004
    // becomes 0 and is refused, while 2.501 stays above the stock of 2.5. True and "inf" do not
    // pass as numbers, and a missing quantity is refused like unreadable text.
    const Case cases[] = {
        {"transfer_out", Record::array({item(milk, 1)}), nothing, "a", "Naməlum sənəd növü"},
        {"wh_in", Record::array({item(milk, 1)}), nothing, "a", "Naməlum sənəd növü"},
        {"satış", Record::array({item(milk, 1)}), nothing, "a", "Naməlum sənəd növü"},
        {"writeoff", Record::array(), nothing, "a", "Sənəd boşdur"},
        {"supplier_return", Record::array({item(milk, 1)}), nothing, "",
         "Firmaya qaytarma üçün firmanı seçin"},
        {"supplier_return", Record::array({item(milk, 1)}), "yoxdur", "",
         "Firmaya qaytarma üçün firmanı seçin"},
        {"writeoff", Record::array({item(milk, 1)}), nothing, "   ",
         "Silinmə aktında səbəbi (qeyd) yazın"},
        {"writeoff", Record::array({item(milk, 1)}), nothing, nothing,
         "Silinmə aktında səbəbi (qeyd) yazın"},
        {"writeoff", Record::array({item("nope", 1)}), nothing, "a", "Məhsul tapılmadı: nope"},
        {"writeoff", Record::array({item(gone, 1)}), nothing, "a", "Məhsul tapılmadı: " + gone},
        {"writeoff", Record::array({item(bread, 1), item(milk, 1), item(bread, 2)}), nothing, "a",
         "Çörək: sənəddə iki dəfə var"},
        {"inventory", Record::array({counted(bread, 12), counted(milk, -1)}), nothing, "",
         "Süd: sayılan miqdar mənfi ola bilməz"},
        {"writeoff", Record::array({item(milk, 0.0004)}), nothing, "a",
         "Süd: say 0-dan böyük olmalıdır"},
        {"writeoff", Record::array({item(milk, -1)}), nothing, "a",
         "Süd: say 0-dan böyük olmalıdır"},
        {"supplier_return", Record::array({item(bread, 1), item(milk, 2.501)}), supplier, "",
         "Süd: stokda cəmi 2.5 litr var"},
        {"writeoff", Record::array({item(plenty, 2000000)}), nothing, "a",
         "Mismar: stokda cəmi 1234567 ədəd var"},
        {"writeoff", Record::array({item(milk, 1, -0.5)}), nothing, "a",
         "Süd: qiymət mənfi ola bilməz"},
        {"inventory", Record::array({counted(milk, 2.5), counted(bread, "10")}), nothing, "",
         "Heç bir məhsulda fərq yoxdur — sənəd yaradılmadı"},
        // what does not read as a finite number, or is far beyond any stock
        {"writeoff", Record::array({item(milk, "bir")}), nothing, "a",
         "Süd: say rəqəmlə yazılmalıdır"},
        {"writeoff", Record::array({Record{{"product_id", milk}}}), nothing, "a",
         "Süd: say rəqəmlə yazılmalıdır"},
        {"writeoff", Record::array({item(milk, true)}), nothing, "a",
         "Süd: say rəqəmlə yazılmalıdır"},
        {"writeoff", Record::array({item(milk, "inf")}), nothing, "a",
         "Süd: say rəqəmlə yazılmalıdır"},
        {"inventory", Record::array({Record{{"product_id", milk}}}), nothing, "",
         "Süd: sayılan miqdar rəqəmlə yazılmalıdır"},
        {"inventory", Record::array({counted(milk, barcode)}), nothing, "",
         "Süd: sayılan miqdar çox böyükdür (ən çoxu 1000000000)"},
        {"writeoff", Record::array({item(milk, 1, "pulsuz")}), nothing, "a",
         "Süd: qiymət rəqəmlə yazılmalıdır"},
        {"writeoff", Record::array({item(milk, 1, barcode)}), nothing, "a",
         "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər"},
        {"writeoff", Record::array({Record{{"quantity", 1}}}), nothing, "a", "Məhsul tapılmadı: "},
    };
    for (const Case& c : cases) {
        try {
            store->add_stock_doc(c.kind, c.items, c.supplier_id, "", c.note);
            // Reports the accepted input and lets the loop go on to the remaining cases.
            ADD_FAILURE() << "posted: " << c.message;
        } catch (const ValidationError& e) {
            // Another type of exception is not caught here and fails the test, so a refusal must
            // be a ValidationError.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // This test posts nothing valid, so both tables must be completely empty.
    EXPECT_EQ(count("stock_docs"), 0);
    EXPECT_EQ(count("stock_doc_items"), 0);
    EXPECT_DOUBLE_EQ(column(milk, "stock"), 2.5);
    EXPECT_DOUBLE_EQ(column(bread, "stock"), 10);
}

}  // namespace
}  // namespace varokan
