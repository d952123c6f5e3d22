/*
 * Checks the maintenance operations of the store: counting and wiping groups of data, deleting
 * receipts, suppliers and payments, correcting a payment, and setting the admin card. The helpers
 * write rows straight into the tables, so a test sets up the state as it stands after posting and
 * then calls the operation under test. An operation answers null when it is done and a message
 * when it refuses, while bad values and missing rights are thrown. Many tests then check what must
 * stay untouched: the safe's moves, linked documents, the in-memory product list, and everything
 * after a failure halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/errors.h"
#include "store/guarded_meta.h"
#include "store/service_tables.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// One line of a goods receipt as posted: the product, the quantity and the product's
// purchase cost before and after the line.
struct Line {
    // Empty for a line that belongs to no product; deleting the receipt then moves no stock for
    // it.
    std::string pid;
    double quantity;
    // Null when the cost before the line was not recorded, which is why this is a Record and not a
    // double.
    Record old_cost;
    double new_cost;
};

class ServiceTools : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // Gives a single value, not a list; conn().column() is the call that returns one value per
    // row.
    Record column(const std::string& sql_text, const Params& params = {}) {
        return store->conn().scalar(sql_text, params);
    }
    // A product standing with the given stock, warehouse part and purchase cost.
    std::string goods(const std::string& name, double stock, double cost, double wh = 0) {
        // The warehouse part is counted within stock, not on top of it: stock 15 with wh 10 means
        // 5 on the shop floor.
        return add_product_with(*store, varokan::testing::product(name, 5.0),
                                {{"stock", stock}, {"wh_stock", wh}, {"cost", cost}});
    }
    Record product_row(const std::string& pid) {
        return store->conn().query_one("SELECT stock, wh_stock, cost FROM products WHERE id = ?",
                                       {pid});
    }
    void supplier(const std::string& id, const std::string& name = "Azərsu") {
        sql("INSERT INTO suppliers(id, name, created_at) VALUES (?, ?, '2026-01-01T00:00:00')",
            {id, name});
    }
    // Writes the documents only and leaves the product as it is, so goods() must already be given
    // the stock and cost from after the posting. The receipts made here share one created_at, so
    // the time cannot tell which of two is later.
    void receipt(const std::string& id, const std::vector<Line>& lines,
                 const std::string& status = "completed", const std::string& location = "",
                 const Record& supplier_id = nullptr) {
        sql("INSERT INTO receipts(id, created_at, supplier, supplier_id, invoice_no, total, "
            "status, location) VALUES (?, '2026-03-01T10:00:00', 'Azərsu', ?, 'Q-1', 10, ?, ?)",
            {id, supplier_id, status, location});
        for (const Line& l : lines)
            sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, "
                "old_cost, new_cost) VALUES (?, ?, 'mal', ?, 1, ?, ?)",
                {id, l.pid, l.quantity, l.old_cost, l.new_cost});
    }
    // Takes no money from the safe. A payment made out of the safe also needs a safe_move whose
    // ref is the payment's id.
    void payment(const std::string& id, const std::string& sid, double amount,
                 const Record& receipt_id = nullptr, const std::string& method = "Nəğd") {
        sql("INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method, note, "
            "receipt_id) VALUES (?, ?, '2026-03-01T11:00:00', ?, ?, 'qeyd', ?)",
            {id, sid, amount, method, receipt_id});
    }
    // The amount is given as a positive number and the kind decides its direction: "z_in" and "in"
    // add to the balance, "supplier" takes from it.
    void safe_move(const std::string& kind, double amount, const Record& ref = nullptr) {
        static int n = 0;
        sql("INSERT INTO safe_moves(id, created_at, kind, amount, ref) VALUES (?, "
            "'2026-03-01T09:00:00', ?, ?, ?)",
            {"m" + std::to_string(++n), kind, amount, ref});
    }
    // Makes every delete on `table` fail, as a failing disk or a broken row would.
    void fail_deletes_on(const std::string& table) {
        // The trigger fires once per row, so the table needs a matching row for the delete to
        // fail. ABORT undoes only the failing statement and leaves the transaction open, so
        // earlier changes vanish only if the store itself rolls them back.
        store->conn().exec("CREATE TRIGGER fail_delete BEFORE DELETE ON " + table +
                           " BEGIN SELECT RAISE(ABORT, 'disk error'); END;");
    }
};

// ---- counts and wipe ----

TEST_F(ServiceTools, CountsEveryGroupInOrder) {
    // Taken first instead of a fixed number, since an opened store may already have users.
    const int64_t users = count("users");
    goods("Su", 3, 1);
    goods("Boş", 0, 1);
    // Archived, and with only a warehouse quantity left (as a table edit may leave it).
    const std::string archived = goods("Köhnə", 0, 1);
    // Counts towards "stock" through its warehouse part alone. With "Su" that makes 2, while
    // "products" counts all three, archived or not.
    sql("UPDATE products SET archived = 1, wh_stock = 2 WHERE id = ?", {archived});
    supplier("s1");
    payment("p1", "s1", 5);
    receipt("r1", {});
    sql("INSERT INTO stock_docs(id, kind, created_at) VALUES ('d1', 'writeoff', 'x')");
    sql("INSERT INTO customers(id, name, created_at, active) VALUES ('c1', 'Əli', 'x', 0)");
    sql("INSERT INTO shifts(id, username, full_name, opened_at) VALUES ('sh', 'a', 'A', 'x')");
    sql("INSERT INTO sales(id, created_at, total, status) VALUES ('x1', 'x', 1, 'refunded')");
    sql("INSERT INTO expenses(id, created_at, category, amount) VALUES ('e1', 'x', 'Digər', 1)");

    const Record expected = {{"sales", 1},    {"receipts", 1},  {"stockdocs", 1}, {"customers", 1},
                             {"payments", 1}, {"suppliers", 1}, {"products", 3},  {"stock", 2},
                             {"shifts", 1},   {"expenses", 1},  {"users", users}};
    // Compared as text, so the order of the groups matters as well as the numbers. The inactive
    // customer and the refunded sale count too.
    EXPECT_EQ(store->counts().dump(), expected.dump());
}

TEST_F(ServiceTools, WipeEmptiesOnlyItsOwnGroup) {
    struct Case {
        std::string target;
        Texts emptied;
        Texts kept;
    };
    // For each group, the tables its wipe must leave empty and some neighbours that must keep
    // their rows. Wiping sales also takes the shifts and the gift card moves, yet customer
    // payments and the cash put into shifts stay.
    const std::vector<Case> cases = {
        {"receipts", {"receipt_items", "receipts"}, {"supplier_payments", "products"}},
        {"stockdocs", {"stock_doc_items", "stock_docs"}, {"receipts", "products"}},
        {"customers", {"customers"}, {"customer_payments", "sales"}},
        {"payments", {"supplier_payments"}, {"suppliers", "safe_moves", "receipts"}},
        {"products", {"products"}, {"sale_items", "receipt_items"}},
        {"expenses", {"expenses"}, {"safe_moves"}},
        {"sales",
         {"sale_items", "sales", "shifts", "gift_card_moves"},
         {"customers", "customer_payments", "safe_moves", "shift_cash_in", "audit_log"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each case fills the tables of all groups with the same fixed ids, so a table listed as
        // kept really has something to lose, and the cleanup at the end of the loop is needed
        // before the next case can insert again.
        goods("Su", 3, 1);
        supplier("s1");
        receipt("r1", {{"p", 1, 1.0, 1.0}}, "completed", "", "s1");
        payment("p1", "s1", 5, "r1");
        safe_move("supplier", 5, "p1");
        sql("INSERT INTO stock_docs(id, kind, created_at) VALUES ('d1', 'writeoff', 'x')");
        sql("INSERT INTO stock_doc_items(doc_id, name, quantity, delta) VALUES ('d1', 'm', 1, "
            "-1)");
        sql("INSERT INTO customers(id, name, created_at) VALUES ('c1', 'Əli', 'x')");
        sql("INSERT INTO customer_payments(id, customer_id, created_at, amount) VALUES ('cp', "
            "'c1', 'x', 1)");
        sql("INSERT INTO sales(id, created_at, total) VALUES ('x1', 'x', 1)");
        sql("INSERT INTO sale_items(sale_id, name, price, quantity) VALUES ('x1', 'm', 1, 1)");
        sql("INSERT INTO shifts(id, username, full_name, opened_at) VALUES ('sh', 'a', 'A', "
            "'x')");
        sql("INSERT INTO shift_cash_in(id, shift_id, created_at, amount) VALUES ('ci', 'sh', "
            "'x', 1)");
        sql("INSERT INTO gift_card_moves(id, code, created_at, kind, amount) VALUES ('g', 'G1', "
            "'x', 'sell', 5)");
        sql("INSERT INTO expenses(id, created_at, category, amount) VALUES ('e1', 'x', 'Digər', "
            "1)");
        // Gives audit_log a row of its own, so the sales case does not depend on what else was
        // logged.
        store->audit("sınaq", "");

        EXPECT_TRUE(store->wipe(c.target, false).is_null());
        for (const std::string& table : c.emptied) EXPECT_EQ(count(table), 0) << table;
        for (const std::string& table : c.kept) EXPECT_GT(count(table), 0) << table;

        // Start the next case from an empty shop.
        for (const char* table :
             {"receipt_items", "supplier_payments", "receipts", "suppliers", "safe_moves",
              "stock_doc_items", "stock_docs", "customer_payments", "customers", "sale_items",
              "sales", "shifts", "shift_cash_in", "gift_card_moves", "expenses", "products"})
            sql(std::string("DELETE FROM ") + table);
    }
}

TEST_F(ServiceTools, WipeStockZeroesQuantitiesAndKeepsTheProducts) {
    const std::string su = goods("Su", 3, 1, 2);
    // A negative quantity on an archived product: both have to end at 0 like any other, rather
    // than being skipped as hidden or already empty.
    const std::string old = goods("Köhnə", -2, 1);
    sql("UPDATE products SET archived = 1, barcode = '4760001' WHERE id = ?", {old});
    // Grows when the product list is reloaded, which shows that the wipe refreshed the copy in
    // memory and not just the table.
    const int64_t version = store->products_ver();

    EXPECT_TRUE(store->wipe("stock", nullptr).is_null());
    EXPECT_EQ(count("products"), 2);
    EXPECT_EQ(column("SELECT COUNT(*) FROM products WHERE stock = 0 AND wh_stock = 0"), 2);
    EXPECT_EQ(column("SELECT barcode FROM products WHERE id = ?", {old}), "4760001");
    EXPECT_EQ(column("SELECT price FROM products WHERE id = ?", {su}), 5.0);
    EXPECT_EQ(store->counts()["stock"], 0);
    // The in-memory list follows the table.
    EXPECT_GT(store->products_ver(), version);
    EXPECT_EQ((*store->product_by_id(su))["stock"], 0.0);
}

TEST_F(ServiceTools, WipeSalesTurnsCardsBackIntoBlanksButLeavesVoidCards) {
    const char* insert =
        "INSERT INTO gift_cards(code, nominal, balance, status, created_at, created_by, sold_at, "
        "sold_shift_id, sold_method, sold_by, customer_id, customer_name, customer_phone, "
        "expires, note) VALUES (?, 50, ?, ?, '2026-01-01T00:00:00', 'Admin', "
        "'2026-02-01T00:00:00', 'sh', 'Kart', 'Kassir', 'c1', 'Əli', '0501234567', "
        "'2027-02-01', 'qeyd')";
    // The cards differ only in code, balance and status, so the status alone decides which of them
    // are reset.
    sql(insert, {"SOLD", 30.0, "sold"});
    sql(insert, {"USED", 0.0, "used"});
    sql(insert, {"VOID", 0.0, "void"});
    sql("INSERT INTO customers(id, name, created_at, bonus) VALUES ('c1', 'Əli', 'x', 7.5)");
    // The whole row is kept, so a change to any column of the void card would show.
    const Record void_before =
        store->conn().query_one("SELECT * FROM gift_cards WHERE code = 'VOID'");

    EXPECT_TRUE(store->wipe("sales", nullptr).is_null());
    for (const char* code : {"SOLD", "USED"}) {
        const Record card =
            store->conn().query_one("SELECT * FROM gift_cards WHERE code = ?", {code});
        SCOPED_TRACE(code);
        EXPECT_EQ(card["status"], "new");
        // A blank card holds no money: the balance is 0 even for the card that still had 30, and
        // the nominal of 50 stays for the next sale.
        EXPECT_EQ(card["balance"], 0.0);
        for (const char* cleared :
             {"sold_at", "sold_shift_id", "sold_method", "sold_by", "customer_id"})
            EXPECT_TRUE(card[cleared].is_null()) << cleared;
        // These text columns go back to an empty string, while the ones above become NULL.
        for (const char* emptied : {"customer_name", "customer_phone", "expires"})
            EXPECT_EQ(card[emptied], "") << emptied;
        EXPECT_EQ(card["nominal"], 50.0);
        EXPECT_EQ(card["created_by"], "Admin");
        EXPECT_EQ(card["note"], "qeyd");
    }
    EXPECT_EQ(store->conn().query_one("SELECT * FROM gift_cards WHERE code = 'VOID'"), void_before);
    // Bonus balances belong to the customers group, so wiping the sales leaves them alone.
    EXPECT_EQ(column("SELECT bonus FROM customers"), 7.5);
}

TEST_F(ServiceTools, WipeSuppliersUnlinksDocumentsAndPaymentsLeaveTheSafeAlone) {
    supplier("s1", "Azərsu");
    receipt("r1", {}, "completed", "", "s1");
    sql("INSERT INTO stock_docs(id, kind, created_at, supplier_id, supplier) VALUES ('d1', "
        "'supplier_return', 'x', 's1', 'Azərsu')");
    payment("p1", "s1", 20);
    safe_move("z_in", 100);
    safe_move("supplier", 20, "p1");
    // 100 put in minus 20 paid out. The figure must be the same after the wipe, because the
    // payment's safe move stays behind when the payment goes.
    EXPECT_EQ(safe_balance_now(*store), 80.0);

    EXPECT_TRUE(store->wipe("payments", nullptr).is_null());
    EXPECT_EQ(count("supplier_payments"), 0);
    EXPECT_EQ(safe_balance_now(*store), 80.0);

    // A fresh payment, so that the supplier wipe has one to remove along with the supplier.
    payment("p2", "s1", 10);
    EXPECT_TRUE(store->wipe("suppliers", nullptr).is_null());
    EXPECT_EQ(count("suppliers"), 0);
    EXPECT_EQ(count("supplier_payments"), 0);
    for (const char* table : {"receipts", "stock_docs"}) {
        const Record row = store->conn().query_one(std::string("SELECT supplier_id, supplier "
                                                               "FROM ") +
                                                   table);
        // Only the link is cut. The supplier's name stays on the document, which can still be read
        // without the supplier's row.
        EXPECT_TRUE(row["supplier_id"].is_null()) << table;
        EXPECT_EQ(row["supplier"], "Azərsu") << table;
    }
}

TEST_F(ServiceTools, TheGroupTableNamesExactlyTheGroupsWipeEmpties) {
    const std::vector<std::pair<std::string, std::string>> groups = {
        {"sales", "Satışlar, çeklər və növbələr"},
        {"receipts", "Mal qəbulu qaimələri"},
        {"stockdocs", "Anbar sənədləri (qaytarma, silinmə, inventarizasiya)"},
        {"customers", "Müştərilər və bonus balansları"},
        {"payments", "Firmaya ödənişlər"},
        {"suppliers", "Firmalar (və onların ödənişləri)"},
        {"products", "Məhsullar (anbar)"},
        {"stock", "Malların stoku (qalıq 0 olur, mallar qalır)"},
        {"expenses", "Sair xərclər"}};
    // Compares order and titles too, so a new group, a renamed one or a reordered one has to be
    // entered here as well.
    EXPECT_EQ(WIPE_TARGETS, groups);
    for (const auto& [key, title] : WIPE_TARGETS) {
        EXPECT_EQ(wipe_target_title(key), title);
        EXPECT_TRUE(store->wipe(key, false).is_null()) << key;
    }
    // An unknown key comes back as its own title. "Sales" shows that keys are matched with their
    // case.
    for (const char* other : {"satış", "", "Sales"}) EXPECT_EQ(wipe_target_title(other), other);
}

TEST_F(ServiceTools, WipeOfAnUnknownGroupChangesNothing) {
    goods("Su", 3, 1);
    const int64_t version = store->products_ver();
    // An unknown target is answered with a message, not thrown, and one that is no string is shown
    // as text: 7 gives "7".
    for (const Record& target : {Record("satış"), Record(""), Record(7)})
        EXPECT_EQ(store->wipe(target, nullptr), "Naməlum bölmə: " + text_of(target));
    EXPECT_EQ(store->products_ver(), version);
    EXPECT_EQ(column("SELECT stock FROM products"), 3.0);
    // A known group with nothing in it still reloads the list.
    EXPECT_TRUE(store->wipe("expenses", nullptr).is_null());
    EXPECT_GT(store->products_ver(), version);
}

TEST_F(ServiceTools, WipeThatFailsHalfWayChangesNothing) {
    supplier("s1");
    receipt("r1", {}, "completed", "", "s1");
    payment("p1", "s1", 20);
    // The failure hits the supplier row itself. The payment and the receipt's link, which the wipe
    // also changes, must both be there afterwards.
    fail_deletes_on("suppliers");
    EXPECT_ANY_THROW(store->wipe("suppliers", nullptr));
    EXPECT_EQ(count("supplier_payments"), 1);
    EXPECT_EQ(column("SELECT supplier_id FROM receipts"), "s1");
    EXPECT_EQ(count("suppliers"), 1);
}

// ---- goods receipts ----

TEST_F(ServiceTools, DeleteReceiptTakesTheGoodsBackAndRestoresTheCost) {
    const std::string su = goods("Su", 12, 3);
    const std::string un = goods("Un", 5, 4);
    // Su stands at 12 and goes back to 12 - 10 = 2; Un goes from 5 to 0. The cost of each equals
    // the line's new cost, so each returns to its old cost, 2 and 1.5. The middle line has no
    // product and is passed over.
    receipt("r1", {{su, 10, 2.0, 3.0}, {"", 4, nullptr, 0}, {un, 5, 1.5, 4.0}});
    receipt("r2", {});
    supplier("s1");
    payment("p1", "s1", 10, "r1");
    payment("p2", "s1", 10, "r2");

    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    EXPECT_EQ(product_row(su), Record({{"stock", 2.0}, {"wh_stock", 0.0}, {"cost", 2.0}}));
    EXPECT_EQ(product_row(un), Record({{"stock", 0.0}, {"wh_stock", 0.0}, {"cost", 1.5}}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM receipts WHERE id = 'r1'"), 0);
    EXPECT_EQ(column("SELECT COUNT(*) FROM receipt_items WHERE receipt_id = 'r1'"), 0);
    // Only the payment tied to the deleted receipt goes with it; the same supplier's other payment
    // stays.
    EXPECT_EQ(store->conn().column("SELECT id FROM supplier_payments"), Records{"p2"});
    // Read from the list in memory, which must follow the table.
    EXPECT_EQ((*store->product_by_id(su))["cost"], 2.0);
    EXPECT_EQ(store->delete_receipt("r1", true), "Qaimə tapılmadı");
}

TEST_F(ServiceTools, DeleteReceiptNeverPutsBackAStaleCost) {
    // r1 took the cost from 2 to 3, r2 from 3 to 4.
    const std::string su = goods("Su", 20, 4);
    receipt("r1", {{su, 10, 2.0, 3.0}});
    receipt("r2", {{su, 10, 3.0, 4.0}});

    // Deleting the earlier receipt keeps the later receipt's cost...
    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    // Goods go back whatever happens to the cost: 20 - 10.
    EXPECT_EQ(product_row(su)["stock"], 10.0);
    EXPECT_EQ(product_row(su)["cost"], 4.0);
    // ...and deleting the later one then gives back the cost from before both.
    EXPECT_TRUE(store->delete_receipt("r2", true).is_null());
    // r2 was entered with an old cost of 3, yet 2 comes back. Deleting r1 therefore has to hand
    // its own old cost on to the next receipt of the product; otherwise a cost set by a receipt
    // that no longer exists would return.
    EXPECT_EQ(product_row(su), Record({{"stock", 0.0}, {"wh_stock", 0.0}, {"cost", 2.0}}));
}

TEST_F(ServiceTools, DeleteReceiptLooksOnlyAtStandingLaterReceipts) {
    const std::string su = goods("Su", 10, 3);
    receipt("r1", {{su, 10, 2.0, 3.0}});
    // A cancelled receipt does not stand between r1 and the current cost, so r1 is treated as the
    // latest and its old cost of 2 is restored.
    receipt("r2", {{su, 5, 3.0, 5.0}}, "cancelled");
    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    EXPECT_EQ(product_row(su)["cost"], 2.0);
}

TEST_F(ServiceTools, DeleteReceiptWithTwoLinesOfOneProductGoesBackToTheFirstCost) {
    // The second line's old cost already holds the first line's goods.
    const std::string su = goods("Su", 6, 3.5);
    // The costs ran 2, 3, 3.5 through the two lines. Going back only to the second line's old cost
    // would leave 3, which this same receipt had set.
    receipt("r1", {{su, 4, 2.0, 3.0}, {su, 2, 3.0, 3.5}});
    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    EXPECT_EQ(product_row(su), Record({{"stock", 0.0}, {"wh_stock", 0.0}, {"cost", 2.0}}));
}

TEST_F(ServiceTools, DeleteReceiptWithoutARecordedOldCostKeepsTheCost) {
    const std::string su = goods("Su", 6, 3.5);
    receipt("r1", {{su, 4, nullptr, 3.5}});
    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    // The goods still go back, 6 - 4 = 2. Only the cost is left as it is, because there is no
    // earlier one to return to.
    EXPECT_EQ(product_row(su), Record({{"stock", 2.0}, {"wh_stock", 0.0}, {"cost", 3.5}}));
}

TEST_F(ServiceTools, DeleteReceiptRefusesWhenItsGoodsAreSold) {
    const std::string su = goods("Su", 4, 3);
    const std::string un = goods("Un", 0.5, 1);
    // Lines of one product are added up before the check: 6 + 4 = 10 against 4 in stock. The
    // refusal lists every product that falls short, not just the first.
    receipt("r1", {{su, 6, 2.0, 3.0}, {su, 4, 3.0, 3.0}, {un, 1.25, 1.0, 1.0}});
    const std::string refusal =
        "Bu qaimənin malının bir hissəsi artıq satılıb:\n"
        "• Su: qaimədə 10, stokda 4\n"
        "• Un: qaimədə 1.25, stokda 0.5\n\n"
        "Qaiməni ləğv etmək / silmək olmaz.";
    EXPECT_EQ(store->delete_receipt("r1", true), refusal);
    // A refusal leaves the receipt whole, with all of its lines.
    EXPECT_EQ(count("receipt_items"), 3);

    // Without giving the goods back the check does not apply and nothing else moves.
    EXPECT_TRUE(store->delete_receipt("r1", false).is_null());
    EXPECT_EQ(count("receipts"), 0);
    // The cost stays at 3 too, although the lines carry an old cost of 2: without the goods going
    // back, the receipt's effect on the product is left in place.
    EXPECT_EQ(product_row(su), Record({{"stock", 4.0}, {"wh_stock", 0.0}, {"cost", 3.0}}));
}

TEST_F(ServiceTools, DeleteWarehouseReceiptTakesTheGoodsOutOfTheWarehouse) {
    const std::string su = goods("Su", 15, 3, 10);
    receipt("r1", {{su, 10, 2.0, 3.0}}, "completed", "wh");
    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    // Both figures fall by 10, since the warehouse part is included in the stock.
    EXPECT_EQ(product_row(su), Record({{"stock", 5.0}, {"wh_stock", 0.0}, {"cost", 2.0}}));

    // Goods already moved to the shop floor cannot go back with the receipt.
    const std::string un = goods("Un", 15, 3, 4);
    // The total of 15 would cover these 10, but only 4 are still in the warehouse. For a warehouse
    // receipt the warehouse part is what is checked.
    receipt("r2", {{un, 10, 2.0, 3.0}}, "completed", "wh");
    EXPECT_EQ(store->delete_receipt("r2", true),
              "Bu qaimənin malının bir hissəsi artıq satılıb:\n"
              "• Un: qaimədə 10, anbarda 4 (qalanı mağazaya keçib)\n\n"
              "Qaiməni ləğv etmək / silmək olmaz.");
}

TEST_F(ServiceTools, DeleteCancelledReceiptMovesNoStock) {
    const std::string su = goods("Su", 1, 3);
    // With 10 on the receipt and 1 in stock, a standing receipt would be refused. A cancelled one
    // is deleted without that check, and it does not touch the cost either, even though the cost
    // equals its new cost.
    receipt("r1", {{su, 10, 2.0, 3.0}}, "cancelled");
    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    EXPECT_EQ(count("receipts"), 0);
    EXPECT_EQ(product_row(su), Record({{"stock", 1.0}, {"wh_stock", 0.0}, {"cost", 3.0}}));
}

TEST_F(ServiceTools, DeleteReceiptThatFailsHalfWayChangesNothing) {
    const std::string su = goods("Su", 12, 3);
    receipt("r1", {{su, 10, 2.0, 3.0}});
    // A later receipt of the same product, so that deleting r1 also has to change a row outside r1
    // before the failure strikes.
    receipt("r2", {{su, 2, 3.0, 3.0}});
    supplier("s1");
    payment("p1", "s1", 10, "r1");
    fail_deletes_on("receipts");
    EXPECT_ANY_THROW(store->delete_receipt("r1", true));
    EXPECT_EQ(product_row(su), Record({{"stock", 12.0}, {"wh_stock", 0.0}, {"cost", 3.0}}));
    EXPECT_EQ(count("receipt_items"), 2);
    // The old cost of r2 must be back at 3 and not left at the 2 that r1 would have handed on.
    EXPECT_EQ(column("SELECT old_cost FROM receipt_items WHERE receipt_id = 'r2'"), 3.0);
    EXPECT_EQ(count("supplier_payments"), 1);
    // The list in memory must not show the 2 left by a delete that was undone.
    EXPECT_EQ((*store->product_by_id(su))["stock"], 12.0);
}

// ---- suppliers ----

TEST_F(ServiceTools, DeleteSupplierWithDocumentsNeedsForce) {
    supplier("s1", "Azərsu");
    // A cancelled receipt still counts as a document of the supplier.
    receipt("r1", {}, "cancelled", "", "s1");
    auto refusal = [](const std::string& n) {
        return "Bu firmaya aid " + n +
               " sənəd var. Firmanı silmək əvəzinə redaktə pəncərəsindən 'Aktiv' işarəsini "
               "götürün.";
    };
    EXPECT_EQ(store->delete_supplier("s1", false), refusal("1"));
    payment("p1", "s1", 20);
    sql("INSERT INTO stock_docs(id, kind, created_at, supplier_id) VALUES ('d1', "
        "'supplier_return', 'x', 's1')");
    safe_move("supplier", 20, "p1");
    // One receipt, one payment and one stock document make 3; the safe move is not counted. A null
    // force means no force.
    EXPECT_EQ(store->delete_supplier("s1", nullptr), refusal("3"));
    EXPECT_EQ(count("suppliers"), 1);
    // Only the service login's session deletes a supplier with documents.
    EXPECT_EQ(store->delete_supplier("s1", true), refusal("3"));
    // The same call with force now goes through, so the right comes from the session and not from
    // the argument.
    store->set_actor("SV", "Servis");

    EXPECT_TRUE(store->delete_supplier("s1", true).is_null());
    EXPECT_EQ(count("suppliers"), 0);
    EXPECT_EQ(count("supplier_payments"), 0);
    // The payment is gone, but the money did leave the safe, so its move stays and the balance
    // does not change.
    EXPECT_EQ(count("safe_moves"), 1);
    EXPECT_EQ(store->conn().query_one("SELECT supplier_id, supplier FROM receipts"),
              Record({{"supplier_id", nullptr}, {"supplier", "Azərsu"}}));
    EXPECT_TRUE(column("SELECT supplier_id FROM stock_docs").is_null());
}

TEST_F(ServiceTools, DeleteSupplierWithoutDocumentsOrRow) {
    supplier("s1");
    supplier("s2");
    EXPECT_TRUE(store->delete_supplier("s1", false).is_null());
    // An id that does not exist is no error here, unlike for receipts and payments, which answer
    // that nothing was found.
    EXPECT_TRUE(store->delete_supplier("nobody", false).is_null());
    EXPECT_EQ(store->conn().column("SELECT id FROM suppliers"), Records{"s2"});
}

// ---- supplier payments ----

TEST_F(ServiceTools, DeletePaymentGivesItsSafeMoneyBack) {
    supplier("s1");
    payment("p1", "s1", 20);
    payment("p2", "s1", 5);
    safe_move("z_in", 100);
    safe_move("supplier", 20, "p1");
    safe_move("supplier", 5, "p2");
    EXPECT_TRUE(store->delete_payment("p1").is_null());
    // The balance was 100 - 20 - 5 = 75. Deleting the payment removes its own move, so the 20
    // comes back and the 5 of the other payment stays spent.
    EXPECT_EQ(safe_balance_now(*store), 95.0);
    EXPECT_EQ(store->conn().column("SELECT id FROM supplier_payments"), Records{"p2"});
}

TEST_F(ServiceTools, DeletePaymentOfAnUnknownIdTouchesNothing) {
    // A wipe of the payments leaves their safe moves; a stale id must not remove them.
    safe_move("z_in", 100);
    // A move whose payment no longer exists. Removing it would raise the safe to 100 with no money
    // having come in.
    safe_move("supplier", 20, "gone");
    EXPECT_EQ(store->delete_payment("gone"), "Ödəniş tapılmadı");
    EXPECT_EQ(safe_balance_now(*store), 80.0);
}

TEST_F(ServiceTools, UpdatePaymentChecksTheNewAmount) {
    supplier("s1");
    payment("p1", "s1", 50);
    const std::string too_big =
        "Məbləğ çox böyükdür (10,000,000.01 ₼) — yəqin ki, barkod səhvən ödəniş "
        "xanasına oxunub. Məbləği yoxlayın.";
    // The amount is rounded before it is checked, so 0.004 counts as 0 and is refused. The upper
    // limit is 10,000,000 inclusive: one cent more is refused, as a number or as text.
    const std::vector<std::pair<Record, std::string>> refused = {
        {0, "Məbləğ 0-dan böyük olmalıdır"},
        {0.004, "Məbləğ 0-dan böyük olmalıdır"},
        {-5, "Məbləğ 0-dan böyük olmalıdır"},
        {10000000.01, too_big},
        {"10000000.01", too_big}};
    for (const auto& [amount, message] : refused)
        EXPECT_EQ(store->update_payment("p1", amount, nullptr, nullptr), message) << amount;
    // Text that is no number is thrown, not answered with a message. That includes a decimal
    // comma.
    for (const Record& bad : {Record("on"), Record(""), Record("50,5")})
        EXPECT_THROW(store->update_payment("p1", bad, nullptr, nullptr), ValidationError) << bad;
    // None of the refused values may have reached the row.
    EXPECT_EQ(column("SELECT amount FROM supplier_payments"), 50.0);

    // Amounts are rounded as money: half up on the decimal typed.
    const std::vector<std::pair<Record, double>> stored = {
        {10000000, 10000000.0}, {2.675, 2.68}, {"12.5", 12.5}, {0.125, 0.13}, {0.005, 0.01},
        {"1.005", 1.01}};
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. 0.125 is exact in binary, and rounding half to even would give 0.12. 0.005 is the
    // smallest amount here that rounds above zero, to 0.01.
    for (const auto& [amount, expected] : stored) {
        EXPECT_TRUE(store->update_payment("p1", amount, nullptr, nullptr).is_null());
        EXPECT_EQ(column("SELECT amount FROM supplier_payments"), expected) << amount;
    }
    EXPECT_EQ(store->update_payment("nope", 5, nullptr, nullptr), "Ödəniş tapılmadı");
}

TEST_F(ServiceTools, UpdatePaymentFromTheSafeNeedsTheMoneyThere) {
    supplier("s1");
    payment("p1", "s1", 50);
    // Together with the payment's own 50 this leaves 79.99 - 50 = 29.99. Only the difference
    // between the new and the old amount has to be covered, not the whole 80.
    safe_move("z_in", 79.99);
    safe_move("supplier", 50, "p1");
    // The safe holds 29.99: raising by 30 is refused.
    EXPECT_EQ(store->update_payment("p1", 80, nullptr, nullptr),
              "Seyfdə kifayət qədər pul yoxdur (qalıq 29.99 ₼)");
    EXPECT_EQ(column("SELECT amount FROM safe_moves WHERE ref = 'p1'"), 50.0);

    // Brings the safe to exactly the 30 required; a raise may empty it.
    safe_move("in", 0.01);
    EXPECT_TRUE(store->update_payment("p1", 80, nullptr, nullptr).is_null());
    // The payment's own move is changed in place, so payment and safe keep agreeing on the amount.
    EXPECT_EQ(column("SELECT amount FROM safe_moves WHERE ref = 'p1'"), 80.0);
    // Sums of amounts with cents are not exact in binary, so the balance is compared with a
    // tolerance.
    EXPECT_NEAR(safe_balance_now(*store), 0.0, 1e-9);

    // Lowering needs no money and gives the difference back to the safe.
    EXPECT_TRUE(store->update_payment("p1", 20, nullptr, nullptr).is_null());
    EXPECT_EQ(column("SELECT amount FROM safe_moves WHERE ref = 'p1'"), 20.0);
    EXPECT_EQ(column("SELECT amount FROM supplier_payments"), 20.0);
    // The money put in is 80 and the move is now 20, which gives 60.
    EXPECT_EQ(safe_balance_now(*store), 60.0);
}

TEST_F(ServiceTools, UpdatePaymentMethodAndNote) {
    supplier("s1");
    payment("cash", "s1", 50);
    safe_move("supplier", 50, "cash");
    payment("bank", "s1", 30, nullptr, "Köçürmə");
    auto row = [&](const std::string& id) {
        return store->conn().query_one(
            "SELECT amount, method, note FROM supplier_payments WHERE id = ?", {id});
    };

    // A payment out of the safe stays cash.
    EXPECT_TRUE(store->update_payment("cash", nullptr, "Kart", nullptr).is_null());
    // The call succeeds yet changes nothing: the request for another method is passed over without
    // a message, and the null amount and note leave their columns as they were.
    EXPECT_EQ(row("cash"), Record({{"amount", 50.0}, {"method", "Nəğd"}, {"note", "qeyd"}}));

    EXPECT_TRUE(store->update_payment("bank", nullptr, "Kart", "").is_null());
    EXPECT_EQ(row("bank"), Record({{"amount", 30.0}, {"method", "Kart"}, {"note", ""}}));
    // An empty method keeps the one in place, whereas an empty note, as in the call before, clears
    // the note. Null leaves either of them alone.
    EXPECT_TRUE(store->update_payment("bank", nullptr, "", "yeni").is_null());
    EXPECT_EQ(row("bank"), Record({{"amount", 30.0}, {"method", "Kart"}, {"note", "yeni"}}));
    // Editing a payment that did not come from the safe must not create a move for it.
    EXPECT_EQ(count("safe_moves"), 1);
}

}  // namespace

TEST_F(ServiceTools, OnlyTheServiceLoginOrTheProgramItselfWipesAGroup) {
    sql("INSERT INTO expenses(id, created_at, category, amount) VALUES ('e1', 'x', 'Digər', 1)");
    // Taken before the refused calls, so it can be shown that they log nothing.
    const int64_t audited = count("audit_log");
    for (const char* user : {"admin1", "kassa1"}) {
        store->set_actor(user, user);
        // A missing right is thrown, unlike the refusals that come back as text. The tests above
        // wipe without naming a user, which stands for the program itself.
        EXPECT_THROW(store->wipe("expenses", nullptr), PermissionError) << user;
    }
    EXPECT_EQ(count("expenses"), 1);
    EXPECT_EQ(count("audit_log"), audited);
    store->set_actor("SV", "Servis");
    EXPECT_TRUE(store->wipe("expenses", nullptr).is_null());
    EXPECT_EQ(count("expenses"), 0);
}

TEST_F(ServiceTools, AnAdminCardIsStoredOnlyAsTheDigestOfTheNumberGiven) {
    const std::string number = new_admin_card_number();
    ASSERT_EQ(number.size(), 12u);
    // Two calls in a row must not give the same number.
    EXPECT_NE(new_admin_card_number(), number);
    // Empty, eleven digits, thirteen digits, and two texts of the right length in which one
    // character is a letter or a blank: exactly twelve digits are taken.
    for (const char* bad : {"", "12345678901", "1234567890123", "12345678901a", " 23456789012"})
        EXPECT_THROW(store->set_admin_card(bad), ValidationError) << bad;
    // None of the refused numbers may have switched returns on; the valid card below does.
    EXPECT_FALSE(store->return_enabled());
    EXPECT_TRUE(store->set_admin_card(number).is_null());
    EXPECT_TRUE(store->return_enabled());
    const std::string stored = text_of(store->get_meta("return_card_hash", ""));
    EXPECT_FALSE(stored.empty());
    // The number must not be readable inside the stored text, so it cannot be shown again later. A
    // card is checked by giving the number once more, as in the next call.
    EXPECT_EQ(stored.find(number), std::string::npos);
    EXPECT_EQ(store->check_pos_code("cartdel", number), true);
}
