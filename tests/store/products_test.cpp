// The in-memory product list, its change history for network tills, plain reads,
// adding, editing, archiving, restoring and pictures of products.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/demo_data.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/product_cache.h"
#include "store/product_fields.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;
using namespace varokan;
using varokan::testing::product;
using varokan::testing::StoreTest;

namespace {

// Gives the test groups an open, empty store and short ways to look at both sides of it: the table
// rows and the in-memory list.
class ProductTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_demo_data_enabled(false);
        open("market");
    }

    // Values in extra replace the defaults of product() under the same key, and new keys are
    // added.
    std::string add(const std::string& name, Record extra = Record::object()) {
        Record p = product(name);
        p.update(extra);
        return store->add_product(p);
    }
    // Reads the table itself, not the in-memory list, so a test can tell whether a change reached
    // the database.
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM products WHERE id = ?", {id});
    }
    int64_t audit_rows(const std::string& action) {
        return store->conn()
            .scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action})
            .get<int64_t>();
    }
    // The highest id is the latest entry.
    Record last_audit() {
        return store->conn().query_one(
            "SELECT action, details FROM audit_log ORDER BY id DESC LIMIT 1");
    }
    // Keeps the order of the list, so comparing with Texts checks the order too.
    Texts ids_of(const Record& list) {
        Texts out;
        for (const Record& p : list) out.push_back(text_of(p["id"]));
        return out;
    }
};

// These groups add nothing to the fixture. They only give the tests of each area their own name
// for running and reporting.
class ProductListTest : public ProductTest {};
class ProductDeltaTest : public ProductTest {};
class ProductAddTest : public ProductTest {};
class ProductEditTest : public ProductTest {};
class ProductArchiveTest : public ProductTest {};
class ProductImageTest : public ProductTest {};
class ProductInfoTest : public ProductTest {};

}  // namespace

// ---- the list ----

TEST_F(ProductListTest, FirstReloadStartsAtVersionOneWithoutHistory) {
    // Opening the store has already made the first reload, hence version 1 on an empty list.
    EXPECT_EQ(store->products_ver(), 1);
    EXPECT_TRUE(store->products()->empty());
    // Version 0 comes before the first list, so no history leads from it and the full list is
    // sent.
    Record reply = store->product_delta(0);
    EXPECT_EQ(reply["ver"], 1);
    EXPECT_TRUE(reply.contains("full"));
    EXPECT_FALSE(reply.contains("delta"));
}

TEST_F(ProductListTest, ReloadInBatchChangesNothing) {
    add("Çay");
    // A cache of its own on the same connection, so the bulk flag can be set without touching the
    // store's list.
    ProductCache cache;
    cache.reload(store->conn());
    const int64_t ver = cache.version();
    // While this flag is set, reload leaves both the list and the version as they are, even though
    // the table changes below.
    cache.bulk = true;
    sql("UPDATE products SET name = 'Qəhvə'");
    cache.reload(store->conn());
    EXPECT_EQ(cache.version(), ver);
    EXPECT_EQ((*cache.list())[0]["name"], "Çay");
    // Clearing the flag does not catch up by itself; the next reload does. The version then rises
    // by one, so the skipped reload was not counted.
    cache.bulk = false;
    cache.reload(store->conn());
    EXPECT_EQ(cache.version(), ver + 1);
    EXPECT_EQ((*cache.list())[0]["name"], "Qəhvə");
}

TEST_F(ProductListTest, ReloadRepairsTheWarehousePart) {
    struct Case {
        double stock, wh_stock, expected;
    };
    // The warehouse part must lie between 0 and the stock, with a small tolerance at the top:
    // 5.0004 of 5 is left alone, 5.001 is cut to 5. A negative part becomes 0, a negative stock
    // also forces 0, and 2 of 5 is already right.
    const std::vector<Case> cases = {
        {5, 5.0004, 5.0004}, {5, 5.001, 5}, {5, -1, 0}, {-2, 3, 0}, {5, 2, 2}};
    Texts ids;
    for (const Case& c : cases) {
        ids.push_back(uid());
        // Inserted directly, so that the wrong amounts are in the table before the reload sees
        // them.
        sql("INSERT INTO products(id, name, stock, wh_stock) VALUES (?, 'x', ?, ?)",
            {ids.back(), c.stock, c.wh_stock});
    }
    store->reload_products();
    for (size_t i = 0; i < cases.size(); ++i) {
        // The repair has to show in both places: written back to the row and present in the record
        // the store hands out.
        EXPECT_DOUBLE_EQ(row(ids[i])["wh_stock"].get<double>(), cases[i].expected) << i;
        EXPECT_DOUBLE_EQ(store->product_by_id(ids[i])->at("wh_stock").get<double>(),
                         cases[i].expected)
            << i;
    }
}

TEST_F(ProductListTest, AFailingRepairDoesNotStopTheReload) {
    sql("INSERT INTO products(id, name, stock, wh_stock) VALUES ('p1', 'x', 1, 3)");
    // The trigger aborts each update of wh_stock, so the repair cannot be written.
    store->conn().exec(
        "CREATE TRIGGER no_wh BEFORE UPDATE OF wh_stock ON products "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const int64_t ver = store->products_ver();
    store->reload_products();
    EXPECT_EQ(store->products_ver(), ver + 1);
    // The list shows the amount that is really in the table, 3, not the repaired 1 that could not
    // be saved.
    EXPECT_EQ(store->product_by_id("p1")->at("wh_stock"), 3.0);
}

TEST_F(ProductListTest, ArchivedRowsAreRepairedToo) {
    sql("INSERT INTO products(id, name, stock, wh_stock, archived) VALUES ('p1', 'x', 1, 3, 1)");
    store->reload_products();
    // Checked in the row, since an archived product is not in the list: 3 is cut to the stock of
    // 1.
    EXPECT_EQ(row("p1")["wh_stock"], 1.0);
}

TEST_F(ProductListTest, ListHoldsActiveProductsInInsertOrderWithEveryColumn) {
    std::string a = add("Alma"), b = add("Armud"), c = add("Ərik");
    store->archive_products(Record::array({b}));
    auto list = store->products();
    EXPECT_EQ(ids_of(Record(*list)), (Texts{a, c}));
    const Record& first = (*list)[0];
    // The record has as many fields as the table row, and the id comes first.
    EXPECT_EQ(first.size(), row(a).size());
    EXPECT_EQ(first.begin().key(), "id");
    EXPECT_EQ(first["img"], 0);
    EXPECT_EQ(store->product_by_id(c)->at("name"), "Ərik");
    // Looking up by id covers the active list only, so an archived product gives nullptr just like
    // an unknown id.
    EXPECT_EQ(store->product_by_id(b), nullptr);
    EXPECT_EQ(store->product_by_id("nope"), nullptr);
}

TEST_F(ProductListTest, AKeptListStaysAsItWasWhileTheNewOneFollowsTheDatabase) {
    Texts ids;
    for (int i = 0; i < 20; ++i) ids.push_back(add("Mal " + std::to_string(i)));
    // Holding this pointer stands for a reader that is still using the list while the store moves
    // on.
    auto kept = store->products();
    // A copy by value. Comparing the held list only with itself would not show a change.
    const Records before = *kept;
    store->update_product(ids[3], {{"price", 9.5}});
    EXPECT_EQ(*kept, before);  // the reader's list is untouched
    // Later reloads (no reader holds the list now) keep every record equal to its row.
    kept.reset();
    store->update_product(ids[7], {{"name", "Yeni ad"}});
    // A row added behind the store's back appears only after the reload that follows.
    sql("INSERT INTO products(id, name) VALUES ('raw1', 'Birbaşa')");
    store->reload_products();
    auto all = DataStoreInternals::all_products_by_id(*store);
    auto list = store->products();
    ASSERT_EQ(list->size(), 21u);
    // Comparing each record with a fresh read of its row catches one carried over from an older
    // list without its changes, such as the price set while the old list was held.
    for (const Record& p : *list) EXPECT_EQ(p, all.at(text_of(p["id"])));
    EXPECT_EQ(store->product_by_id(ids[3])->at("price"), 9.5);
    EXPECT_EQ(store->product_by_id("raw1")->at("name"), "Birbaşa");
}

TEST_F(ProductListTest, AReadFailingHalfwayLeavesThePreviousListInForce) {
    // Enough rows that reading them takes many steps, so that stopping at half falls inside the
    // reload.
    for (int i = 0; i < 200; ++i) add("Mal " + std::to_string(i));
    const Records before = *store->products();
    const int64_t ver = store->products_ver();
    // Count the virtual machine steps of one reload, then interrupt the next one halfway.
    struct Counter {
        int calls = 0;
        // The count starts at 1, so -1 is not reached and the first run is only measured.
        int stop_at = -1;
    } counter;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the counter
    // through the argument.
    auto tick = [](void* arg) {
        auto* c = static_cast<Counter*>(arg);
        // A result other than zero makes SQLite interrupt the running statement.
        return ++c->calls == c->stop_at ? 1 : 0;
    };
    // The handler is called about once in 50 virtual machine instructions.
    sqlite3_progress_handler(store->conn().handle(), 50, tick, &counter);
    store->reload_products();
    counter.stop_at = counter.calls / 2;
    // Counting starts over, so that half of the measured calls falls halfway through the next
    // reload.
    counter.calls = 0;
    EXPECT_ANY_THROW(store->reload_products());
    // The handler is removed before the next reload, which is expected to run to its end.
    sqlite3_progress_handler(store->conn().handle(), 0, nullptr, nullptr);
    // Only the measured reload raised the version. The interrupted one left both the version and
    // the list alone.
    EXPECT_EQ(store->products_ver(), ver + 1);
    EXPECT_EQ(*store->products(), before);
    // The failure leaves nothing behind that would block a later reload.
    store->reload_products();
    EXPECT_EQ(*store->products(), before);
}

TEST_F(ProductListTest, ArchivedProductsAreReadFromTheTable) {
    std::string alma = add("alma"), zeytun = add("Zeytun"), cay = add("Çay");
    store->archive_products(Record::array({alma, zeytun}));
    // This read takes archived and active products alike, hence three entries with two of them
    // archived.
    auto all = DataStoreInternals::all_products_by_id(*store);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.at(alma)["archived"], 1);
    // In reading order: case does not put "Zeytun" before "alma".
    EXPECT_EQ(ids_of(Record(store->archived_products())), (Texts{alma, zeytun}));
    EXPECT_NE(store->product_by_id(cay), nullptr);
}

// ---- change history ----

TEST_F(ProductDeltaTest, SmallChangesComeAsADelta) {
    std::string a = add("Alma"), b = add("Armud"), c = add("Ərik");
    // The extra products keep the changes a small share of the list, since a delta is given only
    // while no more than half of it changed.
    for (int i = 0; i < 5; ++i) add("Mal " + std::to_string(i));
    const int64_t since = store->products_ver();
    store->update_product(c, {{"price", 4}});
    store->update_product(a, {{"price", 2}});
    store->archive_products(Record::array({b}));
    Record reply = store->product_delta(since);
    // Two edits and one archiving each made a version of their own.
    EXPECT_EQ(reply["ver"], since + 3);
    // c was edited before a, yet a comes first.
    EXPECT_EQ(ids_of(reply["delta"]), (Texts{a, c}));  // in list order
    EXPECT_EQ(reply["delta"][1]["price"], 4.0);
    EXPECT_EQ(reply["removed"], Record::array({b}));
    // A till that is up to date gets nothing; the version may come as text.
    Record now_reply = store->product_delta(std::to_string(store->products_ver()));
    // Both lists are present and empty, so "nothing new" differs from a reply with the full list.
    EXPECT_EQ(now_reply["delta"], Record::array());
    EXPECT_EQ(now_reply["removed"], Record::array());
}

TEST_F(ProductDeltaTest, AProductChangedAndThenArchivedIsRemovedOnTheTill) {
    std::string a = add("Alma");
    for (int i = 0; i < 5; ++i) add("Mal " + std::to_string(i));
    const int64_t since = store->products_ver();
    store->update_product(a, {{"price", 2}});
    store->archive_products(Record::array({a}));
    Record reply = store->product_delta(since);
    // Only the final state since the asked version counts: the price change does not put the
    // product in the delta when it has left the list by then.
    EXPECT_EQ(reply["delta"], Record::array());
    EXPECT_EQ(reply["removed"], Record::array({a}));
    // Restored again: it comes back as a changed product, not as a removed one.
    store->restore_products(Record::array({a}));
    reply = store->product_delta(since);
    EXPECT_EQ(ids_of(reply["delta"]), (Texts{a}));
    EXPECT_EQ(reply["removed"], Record::array());
}

TEST_F(ProductDeltaTest, FullListWhenTheHistoryCannotAnswer) {
    Texts ids;
    for (int i = 0; i < 4; ++i) ids.push_back(add("Mal " + std::to_string(i)));
    const int64_t ver = store->products_ver();
    // A version below the history, one ahead of the store, a text that is no number and null get
    // the same answer: the whole list with the current version.
    for (const Record& since : {Record(-1), Record(ver + 1), Record("abc"), Record(nullptr)}) {
        Record reply = store->product_delta(since);
        EXPECT_EQ(reply["ver"], ver);
        EXPECT_EQ(reply["full"].size(), 4u) << since;
    }
    // More than half of the list changed.
    store->update_product(ids[0], {{"price", 7}});
    // Two of four products is exactly half and still a delta. The third makes it more than half,
    // and the full list is sent.
    store->update_product(ids[1], {{"price", 7}});
    EXPECT_TRUE(store->product_delta(ver).contains("delta"));
    store->update_product(ids[2], {{"price", 7}});
    EXPECT_TRUE(store->product_delta(ver).contains("full"));
}

TEST_F(ProductDeltaTest, HistoryKeepsTheLastVersionsOnly) {
    std::string id = add("Alma");
    const int64_t since = store->products_ver();
    // Each reload adds an entry, so after PDELTA_KEEP of them the version in since is the oldest
    // that can still be answered. One version earlier needs an entry that has been dropped.
    for (int i = 0; i < DataStore::PDELTA_KEEP; ++i) store->reload_products();
    // A reload that changed nothing still has its (empty) entry.
    EXPECT_EQ(store->product_delta(store->products_ver() - 1)["delta"], Record::array());
    EXPECT_TRUE(store->product_delta(since).contains("delta"));
    EXPECT_TRUE(store->product_delta(since - 1).contains("full"));
}

TEST_F(ProductDeltaTest, NotedRowsAreComparedByTheirValues) {
    add("Alma");
    std::string b = add("Armud");
    add("Ərik");
    add("Heyva");
    add("Nar");
    ProductCache cache;
    // The first reload of a cache has no history. The second gives one step, so a delta from the
    // version before can be asked for.
    cache.reload(store->conn());
    cache.reload(store->conn());
    // The active rows in insert order, read separately from the cache's own copies.
    Records rows = store->conn().query("SELECT * FROM products WHERE archived = 0 ORDER BY rowid");
    // The same rows as the last reload read: nothing changed.
    cache.note_delta(rows);
    const int64_t ver = cache.version();
    Record reply = cache.delta(ver - 1);
    EXPECT_EQ(reply["delta"], Record::array()) << reply.dump();
    // Changed in this copy only, not in the table, so the difference can come from nothing but
    // comparing the values.
    rows[1]["price"] = 99.0;
    cache.note_delta(rows);
    // Asked from the same version as before. One of five products differs, so the answer is still
    // a delta.
    reply = cache.delta(ver - 1);
    EXPECT_EQ(ids_of(reply["delta"]), (Texts{b}));
}

// ---- adding ----

TEST_F(ProductAddTest, TheStoreSetsIdStockAndType) {
    // The id, stock and type given here must be ignored, the null category replaced by the
    // default, and "colour", which is not a product field, dropped without an error.
    const Record p = {{"id", "mine"}, {"name", "Çay"},       {"stock", 12},    {"type", "restoran"},
                      {"price", 3.5}, {"category", nullptr}, {"colour", "red"}};
    const int64_t ver = store->products_ver();
    std::string id = store->add_product(p);
    EXPECT_EQ(id.size(), 12u);
    // The caller's record keeps its own id. The new one is known only from the return value.
    EXPECT_EQ(p["id"], "mine");
    Record r = row(id);
    ASSERT_FALSE(r.is_null());
    EXPECT_EQ(r["stock"], 0.0);
    EXPECT_EQ(r["type"], store->product_type());
    EXPECT_EQ(r["category"], "Digər");
    EXPECT_EQ(r["unit"], "ədəd");
    // Fields the caller left out get their defaults: no discount, but bonus and VAT apply.
    EXPECT_EQ(r["discount_eligible"], 0);
    EXPECT_EQ(r["bonus_eligible"], 1);
    EXPECT_EQ(r["vat_eligible"], 1);
    EXPECT_EQ(r["archived"], 0);
    EXPECT_EQ(store->products_ver(), ver + 1);
    EXPECT_EQ(store->product_by_id(id)->at("price"), 3.5);
}

TEST_F(ProductAddTest, EmptyAndZeroValuesAreWrittenAsGiven) {
    // Defaults are for missing or null values only. An empty text and a zero are real choices: ""
    // does not become "Digər", and a bonus flag of 0 does not turn into 1.
    std::string id = add("Su", {{"category", ""}, {"bonus_eligible", 0}, {"price", 0}});
    Record r = row(id);
    EXPECT_EQ(r["category"], "");
    EXPECT_EQ(r["bonus_eligible"], 0);
}

TEST_F(ProductAddTest, AFailedInsertLeavesListAndVersion) {
    const int64_t ver = store->products_ver();
    // An array cannot be stored as a name, so the insert fails.
    EXPECT_ANY_THROW(store->add_product({{"name", Record::array({1, 2})}}));
    // The version stays as it was, because a reload follows only a successful insert.
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM products"), 0);
}

TEST_F(ProductAddTest, InsertNeedsAnIdAndJoinsTheCallersTransaction) {
    // This record has no id, and the function does not make one up; that is left to the caller.
    EXPECT_ANY_THROW(
        store->conn().transaction([&] { write_product_row(store->conn(), product("x")); }));
    // The row is written and then the caller fails. Nothing is left behind, which shows that the
    // function does not commit by itself.
    EXPECT_ANY_THROW(store->conn().transaction([&] {
        write_product_row(store->conn(), {{"id", "p1"}, {"name", "Birinci"}});
        throw std::runtime_error("later step failed");
    }));
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM products"), 0);
    store->conn().transaction([&] {
        write_product_row(store->conn(), {{"id", "p1"}, {"name", "Birinci"}});
    });
    // The default is filled in at this level too, although only an id and a name were passed.
    EXPECT_EQ(row("p1")["discount_eligible"], 0);
}

// ---- editing ----

TEST_F(ProductEditTest, WritesOnlyEditableFields) {
    std::string id = add("Çay", {{"price", 3.5}});
    // A stock of 4 tells the cases apart: an edit that got through would show 100.
    sql("UPDATE products SET stock = 4 WHERE id = ?", {id});
    store->reload_products();
    const int64_t ver = store->products_ver();
    // Stock, type and unit are not changed by an edit. As nothing else is given, the call ends
    // without a new version.
    store->update_product(id, {{"stock", 100}, {"type", "restoran"}, {"unit", "kq"}});
    EXPECT_EQ(store->products_ver(), ver);  // nothing writable: no reload
    // Here editable and fixed fields are mixed: price, name and plu are written, stock and
    // archived are left out without an error.
    store->update_product(
        id, {{"price", 4}, {"stock", 100}, {"name", "Yaşıl çay"}, {"archived", 1}, {"plu", "12"}});
    Record r = row(id);
    EXPECT_EQ(r["price"], 4.0);
    EXPECT_EQ(r["name"], "Yaşıl çay");
    EXPECT_EQ(r["plu"], "12");
    EXPECT_EQ(r["stock"], 4.0);
    EXPECT_EQ(r["unit"], "ədəd");
    EXPECT_EQ(r["archived"], 0);
    EXPECT_EQ(store->products_ver(), ver + 1);
    EXPECT_EQ(store->product_by_id(id)->at("name"), "Yaşıl çay");
}

TEST_F(ProductEditTest, TheEditIsAudited) {
    std::string id = add("Çay", {{"price", 3.5}});
    store->update_product(id, {{"price", 4}});
    EXPECT_EQ(last_audit()["action"], "Məhsul dəyişdirildi");
    // Only the name is looked for, so the rest of the wording may change without breaking the
    // test.
    EXPECT_NE(text_of(last_audit()["details"]).find("Çay"), std::string::npos);
}

TEST_F(ProductEditTest, ADatabaseErrorReachesTheCaller) {
    std::string id = add("Çay");
    const int64_t ver = store->products_ver();
    // The null name fails the whole update, so the price in the same call must not be written
    // either: the row keeps its 1.0, not 5.
    EXPECT_ANY_THROW(store->update_product(id, {{"price", 5}, {"name", nullptr}}));
    EXPECT_EQ(row(id)["name"], "Çay");
    EXPECT_EQ(row(id)["price"], 1.0);
    EXPECT_EQ(store->products_ver(), ver);
}

// ---- archiving and restoring ----

TEST_F(ProductArchiveTest, ArchivingClearsQuickAndCountsEachActiveIdOnce) {
    std::string a = add("Alma", {{"quick", 1}}), b = add("Armud");
    store->archive_products(Record::array({b}));
    // Of the four ids just one counts: a is given twice, b is already archived and "nope" does not
    // exist.
    EXPECT_EQ(store->archive_products(Record::array({a, a, b, "nope"})), 1);
    EXPECT_EQ(row(a)["archived"], 1);
    EXPECT_EQ(row(a)["quick"], 0);
    EXPECT_TRUE(store->products()->empty());
    EXPECT_EQ(last_audit()["action"], "Mal arxivə köçürüldü");
    EXPECT_EQ(last_audit()["details"], "1 mal");
    const int64_t ver = store->products_ver();
    // With nothing left to archive there is no reload and no audit entry. The count of 2 comes
    // from the two earlier calls.
    EXPECT_EQ(store->archive_products(Record::array({a, b})), 0);
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(audit_rows("Mal arxivə köçürüldü"), 2);
}

TEST_F(ProductArchiveTest, RestoreRefusesCodesTakenByOtherProducts) {
    add("Aktiv", {{"barcode", "4760001"}, {"plu", "12"}});
    std::string same_barcode = add("Köhnə süd", {{"barcode", "4760001"}});
    // The plu is compared as a number, so 00012 clashes with the active 12, while the refusal
    // shows it as it was written.
    std::string same_plu = add("Köhnə pendir", {{"plu", "00012"}});
    // Both archived products have the same barcode and no active one does, so the one asked for
    // first gets it and the second is refused.
    std::string first = add("Birinci", {{"barcode", "555"}});
    std::string second = add("İkinci", {{"barcode", "555"}});
    // Missing codes do not clash with each other.
    std::string no_codes_1 = add("Kodsuz 1"), no_codes_2 = add("Kodsuz 2");
    std::string active = add("Aktiv 2");
    const Record chosen = Record::array(
        {same_barcode, same_plu, first, second, first, no_codes_1, no_codes_2, active, "nope"});
    store->archive_products(chosen);
    // Brings this one back early, so the next call also meets a product that is already active. It
    // is neither counted nor refused, like the unknown id.
    store->restore_products(Record::array({active}));
    auto [count, refusals] = store->restore_products(chosen);
    EXPECT_EQ(count, 3);  // Birinci and both products without codes
    EXPECT_EQ(refusals, (Texts{"Köhnə süd: barkod 4760001 başqa malda var",
                               "Köhnə pendir: PLU 00012 başqa malda var",
                               "İkinci: barkod 555 başqa malda var"}));
    EXPECT_EQ(row(first)["archived"], 0);
    EXPECT_EQ(row(second)["archived"], 1);
    EXPECT_EQ(row(no_codes_2)["archived"], 0);
    EXPECT_EQ(last_audit()["action"], "Mal arxivdən qaytarıldı");
    EXPECT_EQ(last_audit()["details"], "3 mal");
}

TEST_F(ProductArchiveTest, RestoreKeepsOnePluAmongTheRestored) {
    // 7 and 7.0 are the same number, so only the first of the two can come back.
    std::string a = add("Ət 1", {{"plu", "7"}}), b = add("Ət 2", {{"plu", "7.0"}});
    store->archive_products(Record::array({a, b}));
    auto [count, refusals] = store->restore_products(Record::array({a, b}));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(refusals, (Texts{"Ət 2: PLU 7.0 başqa malda var"}));
}

TEST_F(ProductArchiveTest, RestoreRefusesABarcodeAnActiveProductScansByOtherwise) {
    // An active product's extra or box barcode is a code its scan finds it by: a product
    // brought back with that barcode would be a second one under the same code.
    add("Aktiv", {{"barcode", "111"}, {"alt_barcodes", "222, 333"}, {"box_barcode", "444"}});
    // 333 is the second code in "222, 333": the extra barcodes are a list parted by commas, and
    // the space after the comma does not matter.
    std::string extra = add("Köhnə 1", {{"barcode", "333"}});
    std::string box = add("Köhnə 2", {{"barcode", "444"}});
    // Comes back in the same call and brings its extra barcode 666 along, so the product after it,
    // whose main barcode is 666, is refused. The order of the chosen ids matters here.
    std::string own_extra = add("Köhnə 3", {{"barcode", "555"}, {"alt_barcodes", "666"}});
    std::string after = add("Köhnə 4", {{"barcode", "666"}});
    std::string free = add("Köhnə 5", {{"barcode", "777"}});
    const Record chosen = Record::array({extra, box, own_extra, after, free});
    store->archive_products(chosen);
    auto [count, refusals] = store->restore_products(chosen);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(refusals, (Texts{"Köhnə 1: barkod 333 başqa malda var", "Köhnə 2: barkod 444 başqa malda var",
                               "Köhnə 4: barkod 666 başqa malda var"}));
    EXPECT_EQ(row(own_extra)["archived"], 0);
    EXPECT_EQ(row(free)["archived"], 0);
}

TEST_F(ProductArchiveTest, OnlyAnAdministratorArchivesAndRestores) {
    // Added directly, with placeholder salt and hash, since the test never logs in and only needs
    // the role.
    sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
        "VALUES ('kassir1', '00', '00', 'Kassir', 'Kassir Bir')");
    std::string a = add("Alma"), b = add("Armud");
    // Archived before the actor changes, so the cashier has something to try to restore.
    store->archive_products(Record::array({b}));
    store->set_actor("kassir1", "Kassir Bir");
    EXPECT_THROW(store->archive_products(Record::array({a})), PermissionError);
    EXPECT_THROW(store->restore_products(Record::array({b})), PermissionError);
    // Both rows are as they were, so the refusal comes before any writing.
    EXPECT_EQ(row(a)["archived"], 0);
    EXPECT_EQ(row(b)["archived"], 1);
    store->set_actor("admin1", "Administrator");
    EXPECT_EQ(store->archive_products(Record::array({a})), 1);
    EXPECT_EQ(store->restore_products(Record::array({a, b})).first, 2);
}

TEST_F(ProductArchiveTest, RestoringNothingWritesNothing) {
    std::string a = add("Alma");
    const int64_t ver = store->products_ver();
    // An active product and an unknown id leave nothing to restore. That is no refusal: the count
    // is 0 and the list of messages is empty.
    auto [count, refusals] = store->restore_products(Record::array({a, "nope"}));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(audit_rows("Mal arxivdən qaytarıldı"), 0);
}

// ---- pictures ----

TEST_F(ProductImageTest, ImagesFolderIsMadeOnce) {
    const fs::path expected = fs::path(store->base_dir()) / "images";
    // With the folder gone, the first call has to create it. The second finds it there and gives
    // the same path.
    fs::remove_all(expected);
    EXPECT_EQ(DataStoreInternals::img_dir(*store), expected.string());
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(DataStoreInternals::img_dir(*store), expected.string());
}

TEST_F(ProductImageTest, StoringAndRemovingAPicture) {
    std::string id = add("Çay");
    const fs::path file = fs::path(DataStoreInternals::img_dir(*store)) / (id + ".jpg");
    // The length is given because the fourth byte is zero and would otherwise end the string: 4
    // bytes and the 8 of " picture" make 12.
    const Bytes jpeg{std::string("\xff\xd8\xff\x00 picture", 12)};
    store->product_image_set(id, jpeg);
    store->product_image_set(id, jpeg);
    // img counts the times a picture was stored, even with the same bytes, so a changed number
    // tells that the picture was set again.
    EXPECT_EQ(row(id)["img"], 2);
    EXPECT_EQ(store->product_by_id(id)->at("img"), 2);
    EXPECT_EQ(store->product_image_get(id), jpeg);
    // Empty bytes mean removal: the file goes and img returns to 0.
    store->product_image_set(id, Bytes{});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(row(id)["img"], 0);
    EXPECT_EQ(store->product_image_get(id), std::nullopt);
    store->product_image_set(id, Bytes{});  // no file: still no error
}

TEST_F(ProductImageTest, IdsThatCouldLeaveTheFolderAreRefused) {
    // Lies beside the images folder, exactly where "../secret" with .jpg added would lead, so an
    // empty answer is not due to a missing file.
    const fs::path outside = fs::path(store->base_dir()) / "secret.jpg";
    std::ofstream(outside) << "not a picture";
    for (const char* bad : {"../secret", "", "a/b", "a b", "ə"})
        EXPECT_EQ(store->product_image_get(bad), std::nullopt) << bad;
    EXPECT_EQ(store->product_image_get(std::string(65, 'a')), std::nullopt);
    // Reading answers a bad id with nothing, while writing throws.
    EXPECT_THROW(store->product_image_set("../evil", Bytes{"x"}), ValidationError);
    EXPECT_FALSE(fs::exists(fs::path(store->base_dir()) / "evil.jpg"));
    // Removal goes through the same check, so the file outside stays.
    EXPECT_THROW(store->product_image_set("../secret", Bytes{}), ValidationError);
    EXPECT_TRUE(fs::exists(outside));
    // Capitals, digits, underscore and hyphen are allowed. The file is put there directly, so the
    // read depends on the id and the folder alone.
    std::ofstream(fs::path(DataStoreInternals::img_dir(*store)) / "Ok_id-1.jpg") << "p";
    EXPECT_EQ(store->product_image_get("Ok_id-1"), Bytes{"p"});
}

// ---- quick facts ----

TEST_F(ProductInfoTest, NeverSoldNorReceived) {
    std::string id = add("Çay");
    Record info = store->quick_product_info(id);
    // Without documents the amount is a plain zero, not null, while the receipt is null and not an
    // empty record.
    EXPECT_EQ(info["sold_month"], 0.0);
    EXPECT_TRUE(info["last_receipt"].is_null());
}

TEST_F(ProductInfoTest, SalesOfThisMonthAndTheLastCompletedReceipt) {
    // The middle of March puts the month's start at midnight on 1 March, the limit that the first
    // two sales test from both sides.
    set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
    std::string id = add("Çay");
    auto sale = [&](const std::string& sid, const std::string& at, const std::string& status,
                    double qty) {
        sql("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, 1, ?)",
            {sid, at, status});
        sql("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
            "VALUES (?, ?, 'Çay', 1, ?)",
            {sid, id, qty});
    };
    // Exactly at the start of the month, so it counts. The next one is a microsecond earlier and
    // does not.
    sale("s1", "2026-03-01T00:00:00", "completed", 1.1116);
    sale("s2", "2026-02-28T23:59:59.999999", "completed", 5);
    sale("s3", "2026-03-10T10:00:00", "refunded", 7);
    sale("s4", "2026-03-11T10:00:00.250000", "completed", 2);
    // A negative quantity lowers the month's amount.
    sale("s5", "2026-03-12T10:00:00", "completed", -0.5);
    // The invoice number is left NULL in each receipt, and the supplier may be null as well, to
    // see how missing texts are returned.
    auto receipt = [&](const std::string& rid, const std::string& at, const Record& supplier,
                       const std::string& status, double qty, double cost) {
        sql("INSERT INTO receipts(id, created_at, supplier, invoice_no, status) "
            "VALUES (?, ?, ?, NULL, ?)",
            {rid, at, supplier, status});
        sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost) "
            "VALUES (?, ?, 'Çay', ?, ?)",
            {rid, id, qty, cost});
    };
    receipt("r1", "2026-03-02T09:00:00", "Azərçay", "completed", 10, 0.8);
    receipt("r2", "2026-03-05T09:00:00", nullptr, "completed", 6, 0.9);
    // The newest by date, but cancelled, so r2 of 5 March must be reported.
    receipt("r3", "2026-03-09T09:00:00", "Ləğv", "cancelled", 99, 9);
    Record info = store->quick_product_info(id);
    // 1.1116 + 2 - 0.5 = 2.6116, rounded to three places. The sale of February and the refunded
    // one are left out.
    EXPECT_DOUBLE_EQ(info["sold_month"].get<double>(), 2.612);
    // The null supplier and invoice number come back as empty texts.
    EXPECT_EQ(info["last_receipt"], Record({{"date", "2026-03-05T09:00:00"},
                                            {"supplier", ""},
                                            {"invoice_no", ""},
                                            {"quantity", 6.0},
                                            {"cost", 0.9}}));
}
