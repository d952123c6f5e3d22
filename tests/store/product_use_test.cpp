// Use checks of products against document lines, and deleting products.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "store/errors.h"
#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/demo_data.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::product;
using varokan::testing::StoreTest;

namespace {

// Writes document lines straight into the tables, so each test picks the status, time and product
// id without going through a real sale or receipt.
class ProductUseTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Without demo data the store holds just what a test adds, which the COUNT(*) checks rely
        // on.
        set_demo_data_enabled(false);
        // The clock stands at noon on 20 May 2026. The documents' default time is the morning
        // before, and the cut-off times in the tests are counted from here.
        set_fake_now(local_time(2026, 5, 20, 12, 0, 0));
        open("market");
    }

    // The product id is a Record so that a line can also carry null.
    void receipt_line(const std::string& rid, const Record& pid,
                      const std::string& status = "completed",
                      const std::string& at = "2026-05-19T10:00:00") {
        // OR IGNORE lets several lines share one document: the first call with an id creates it,
        // and the status and time given in later calls for that id have no effect.
        sql("INSERT OR IGNORE INTO receipts(id, created_at, status) VALUES (?, ?, ?)",
            {rid, at, status});
        sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity) VALUES (?, ?, 'x', "
            "1)",
            {rid, pid});
    }
    void sale_line(const std::string& sid, const Record& pid,
                   const std::string& status = "completed") {
        sql("INSERT OR IGNORE INTO sales(id, created_at, total, status) "
            "VALUES (?, '2026-05-19T10:00:00', 1, ?)",
            {sid, status});
        sql("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
            "VALUES (?, ?, 'x', 1, 1)",
            {sid, pid});
    }
    // The document is written as cancelled, so tests using it also show that a cancelled count
    // still ties its product.
    void stock_doc_line(const std::string& did, const Record& pid) {
        sql("INSERT OR IGNORE INTO stock_docs(id, kind, created_at, status) "
            "VALUES (?, 'count', '2026-05-19T10:00:00', 'cancelled')",
            {did});
        sql("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) "
            "VALUES (?, ?, 'x', 1, 1)",
            {did, pid});
    }
    // Oldest first, so rows[0] is the entry written first.
    Records audit_rows(const std::string& action) {
        return store->conn().query("SELECT details FROM audit_log WHERE action = ? ORDER BY id",
                                   {action});
    }
    // Moves on from the current fake time, so successive calls add up.
    void later(int seconds) { set_fake_now(now() + std::chrono::seconds(seconds)); }
};

}  // namespace

TEST_F(ProductUseTest, EveryKindOfDocumentLineCounts) {
    std::string received = store->add_product(product("Alınıb"));
    std::string sold = store->add_product(product("Satılıb"));
    std::string counted = store->add_product(product("Sayılıb"));
    std::string unused = store->add_product(product("Toxunulmayıb"));
    // None of the three documents is in force (cancelled, refunded, cancelled), yet each line
    // makes its product a used one: the checks look at lines, not at status.
    receipt_line("r1", received, "cancelled");
    sale_line("s1", sold, "refunded");
    stock_doc_line("d1", counted);
    for (const std::string& id : {received, sold, counted}) {
        EXPECT_TRUE(store->product_has_moves(id)) << id;
        EXPECT_TRUE(DataStoreInternals::product_has_history(*store, id)) << id;
    }
    EXPECT_FALSE(store->product_has_moves(unused));
    EXPECT_FALSE(DataStoreInternals::product_has_history(*store, unused));
    // No id means no moves, not an error.
    EXPECT_FALSE(store->product_has_moves(nullptr));
    Texts expected = {received, sold, counted};
    // The result comes sorted by id, not in the order the products were added.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->used_product_ids(), expected);
    // The receipt was cancelled: the product did not come in.
    EXPECT_TRUE(store->recent_received_ids(7).empty());
}

TEST_F(ProductUseTest, UsedIdsAreCachedForAMinute) {
    std::string a = store->add_product(product("A"));
    std::string b = store->add_product(product("B"));
    sale_line("s1", a);
    // Lines with a null or an empty product id must not add an entry to the used ids.
    sale_line("s1", nullptr);
    sale_line("s1", "");
    // This first call fills the cache, and its minute starts here.
    EXPECT_EQ(store->used_product_ids(), (Texts{a}));
    sale_line("s2", b);
    // At 59 seconds the old answer still stands, without b. One second more makes 60, and the
    // tables are read again.
    later(59);
    EXPECT_EQ(store->used_product_ids(), (Texts{a}));
    later(1);
    Texts both = {a, b};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(store->used_product_ids(), both);
    // A deleted product stays used as long as its lines do.
    store->delete_product(a);
    // Dropping the cache forces a fresh read, so the next result comes from the remaining sale
    // lines and not from the earlier answer.
    store->_used_cache.reset();
    EXPECT_EQ(store->used_product_ids(), both);
}

TEST_F(ProductUseTest, ChecksWithAndWithoutAGuardAgainstBrokenTables) {
    std::string id = store->add_product(product("A"));
    sale_line("s1", id);
    // From here on, a query on receipt lines fails.
    store->conn().exec("DROP TABLE receipt_items");
    EXPECT_TRUE(store->product_has_moves(id));  // the missing table counts as empty
    EXPECT_EQ(store->used_product_ids(), (Texts{id}));
    // Sales are asked first, so the history check answers before reaching the broken table.
    EXPECT_TRUE(DataStoreInternals::product_has_history(*store, id));
    // "other" has no sale to stop at, so the check goes on to the dropped table, and the error
    // reaches the caller instead of being read as "no history".
    EXPECT_ANY_THROW(DataStoreInternals::product_has_history(*store, "other"));
}

TEST_F(ProductUseTest, RecentlyReceivedIdsFromTheCutOffOn) {
    std::string a = store->add_product(product("A"));
    std::string b = store->add_product(product("B"));
    std::string c = store->add_product(product("C"));
    // Noon on the 20th less seven days is noon on the 13th. The cut-off itself is included, while
    // r2, one second earlier, is out.
    receipt_line("r1", a, "completed", "2026-05-13T12:00:00");  // exactly 7 days ago
    receipt_line("r2", b, "completed", "2026-05-13T11:59:59");
    receipt_line("r3", c, "completed", "2026-05-20T06:00:00");
    // Receipt r3 ends up with three lines: c, null and c again. The result holds c once and null
    // once.
    receipt_line("r3", nullptr, "completed", "2026-05-20T06:00:00");
    receipt_line("r3", c, "completed", "2026-05-20T06:00:00");
    auto received = [&](double days) {
        // A multiset rather than a set, so that an id returned twice would show up.
        std::multiset<std::string> out;  // a line without a product gives one null entry
        for (const Record& id : store->recent_received_ids(days))
            out.insert(id.is_null() ? "<null>" : text_of(id));
        return out;
    };
    EXPECT_EQ(received(7), (std::multiset<std::string>{"<null>", a, c}));
    // A quarter of a day is six hours, which puts the cut-off at 06:00:00, exactly the time of r3.
    EXPECT_EQ(received(0.25), (std::multiset<std::string>{"<null>", c}));
    // With zero days the cut-off is the present moment, and the newest receipt is six hours old.
    EXPECT_TRUE(received(0).empty());
}

TEST_F(ProductUseTest, DeletingAProductKeepsItsDocumentLinesAndIsAudited) {
    Record p = product("Çay", 3.5);
    std::string id = store->add_product(p);
    // A new product starts with no stock, so the amount is set in the table, and the reload brings
    // it into the in-memory list.
    sql("UPDATE products SET stock = 4 WHERE id = ?", {id});
    store->reload_products();
    sale_line("s1", id);
    store->delete_product(id);
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM products"), 0);
    EXPECT_EQ(store->product_by_id(id), nullptr);
    // The sale line keeps the id although no product has it any more.
    EXPECT_EQ(store->conn().scalar("SELECT product_id FROM sale_items"), id);
    Records rows = audit_rows("Məhsul silindi");
    ASSERT_EQ(rows.size(), 1u);
    // The stock is written without needless decimals (4), the price with two (3.5 as 3.50).
    EXPECT_EQ(rows[0]["details"], "Çay (stok 4 ədəd, qiymət 3.50)");
}

TEST_F(ProductUseTest, DeletingAMissingIdStillReloads) {
    const int64_t ver = store->products_ver();
    store->delete_product("nope");
    // The version rises although no row went away, but nothing is audited.
    EXPECT_EQ(store->products_ver(), ver + 1);
    EXPECT_TRUE(audit_rows("Məhsul silindi").empty());
}

TEST_F(ProductUseTest, DeleteUnusedKeepsProductsWithDocuments) {
    std::string used = store->add_product(product("İşlənib"));
    std::string free1 = store->add_product(product("Boş 1"));
    Record with_code = product("Boş 2");
    with_code["barcode"] = "4760009000017";
    std::string free2 = store->add_product(with_code);
    // A stock that is not whole shows how the audit line writes it: 2.5, beside plain 0 for the
    // other product.
    store->conn().run("UPDATE products SET stock = 2.5 WHERE id = ?", {free2});
    store->reload_products();
    std::string archived = store->add_product(product("Arxivdə"));
    store->archive_products(Record::array({archived}));
    stock_doc_line("d1", used);
    // Fills the cache beforehand, so that finding it empty after the deletion means something.
    EXPECT_FALSE(store->used_product_ids().empty());
    const int64_t ver = store->products_ver();
    // The request mixes a repeated id, a used product, an archived one and an unknown id. Names
    // come back in the order asked, the repeat counts once, and the archived and unknown ids
    // appear in neither list.
    auto [deleted, kept] =
        store->delete_unused_products(Record::array({free2, used, free1, free2, archived, "x"}));
    EXPECT_EQ(deleted, (Texts{"Boş 2", "Boş 1"}));
    EXPECT_EQ(kept, (Texts{"İşlənib"}));
    // One reload serves the whole batch, not one for each product.
    EXPECT_EQ(store->products_ver(), ver + 1);
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM products"), 2);  // used and archived
    EXPECT_FALSE(store->_used_cache.has_value());
    Records rows = audit_rows("Mal silindi");
    ASSERT_EQ(rows.size(), 2u);
    // The name, the barcode when there is one, and the stock the product had.
    EXPECT_EQ(rows[0]["details"], "Boş 2 • 4760009000017 • stok 2.5");
    EXPECT_EQ(rows[1]["details"], "Boş 1 • stok 0");
    // The batch is logged under its own action, so the entry of the single deletion must not
    // appear as well.
    EXPECT_TRUE(audit_rows("Məhsul silindi").empty());
}

// Deleting goods is for administrators, asked of whoever acts on the store: a cashier is
// refused and nothing is deleted, and so is a cashier given the product editing right; an
// administrator deletes.
TEST_F(ProductUseTest, DeleteUnusedIsForAnAdministratorActingOnTheStore) {
    // add_user answers null when it has no objection. ASSERT is used since the rest depends on
    // these three accounts.
    ASSERT_TRUE(store->add_user("boss", "pass11", "Admin", "Aysel").is_null());
    ASSERT_TRUE(store->add_user("kassa", "pass11", "Kassir", "Leyla").is_null());
    ASSERT_TRUE(store->add_user("editor", "pass11", "Kassir", "Rauf").is_null());
    // The right to edit products is given on purpose: it must not carry the right to delete them.
    store->set_user_perms("editor", Record::array({"product_edit"}));
    const std::string a = store->add_product(product("Bir")), b = store->add_product(product("İki"));
    store->set_actor("kassa", "Leyla");
    EXPECT_THROW(store->delete_unused_products(Record::array({a})), PermissionError);
    // The refusal comes before anything is removed, so both products are still there.
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM products"), 2);
    store->set_actor("editor", "Rauf");
    EXPECT_THROW(store->delete_unused_products(Record::array({a})), PermissionError);
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM products"), 2);
    store->set_actor("boss", "Aysel");
    EXPECT_EQ(store->delete_unused_products(Record::array({a})).first, Texts{"Bir"});
    EXPECT_EQ(store->delete_unused_products(Record::array({b})).first, Texts{"İki"});
}

TEST_F(ProductUseTest, DeleteUnusedWithNothingToDelete) {
    std::string used = store->add_product(product("İşlənib"));
    sale_line("s1", used);
    // Fills the cache so that the test can see it survive.
    store->used_product_ids();
    const int64_t ver = store->products_ver();
    auto [deleted, kept] = store->delete_unused_products(Record::array({used}));
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(kept, (Texts{"İşlənib"}));
    // When every asked product is kept, there is no reload and the cache stays, unlike after a
    // real deletion.
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_TRUE(store->_used_cache.has_value());
    // An empty request is valid and gives two empty lists.
    auto [none, none_kept] = store->delete_unused_products(Record::array());
    EXPECT_TRUE(none.empty() && none_kept.empty());
}
