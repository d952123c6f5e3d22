/*
 * Checks how the restaurant store brings a database up to date on opening, and which callers may
 * reach its operations. Several tests close the store or change its tables, open the file again
 * and read the result back by SQL, so the order of those steps is what each case rests on.
 * RestoranSchema adds open_older, which rebuilds the file with the retail store before the
 * restaurant store sees it.
 */
#include <gtest/gtest.h>

#include "store/audited.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::RestoranStore;

namespace {

Texts columns_of(DataStore& s, const std::string& table) {
    Texts names;
    for (const Record& r : s.conn().query("PRAGMA table_info(" + table + ")"))
        names.push_back(r["name"]);
    return names;
}

// SQLite appends a column added by ALTER TABLE at the end, so the last n names show what an
// upgrade added and in which order. n must not exceed the number of columns, or the start iterator
// would fall before the vector.
Texts last_columns(DataStore& s, const std::string& table, size_t n) {
    const Texts all = columns_of(s, table);
    return Texts(all.end() - static_cast<long>(n), all.end());
}

// Gives null when the key has no row. Values are compared as text, so the schema number is "5" and
// not 5.
Record meta(DataStore& s, const std::string& key) {
    return s.conn().scalar("SELECT value FROM meta WHERE key = ?", {key});
}

class RestoranSchema : public RestoranTest {
  protected:
    // A restaurant database as the retail store alone leaves it (no restaurant part yet),
    // with products in the given units; then opened as the restaurant store.
    void open_older(const std::vector<std::string>& units, const std::string& extra_sql = "") {
        // The connection has to be closed and released before its files are deleted.
        store->close();
        store.reset();
        // The side files go too: a write-ahead log left from the old database must not meet the
        // new file of the same name.
        for (const char* end : {"", "-wal", "-shm"})
            std::filesystem::remove(db_file("restoran") + end);
        {
            Audited<DataStore> plain("restoran", db_file("restoran"));
            for (size_t i = 0; i < units.size(); ++i)
                plain.add_product({{"name", "P" + std::to_string(i)}, {"unit", units[i]}});
            // Runs while only the retail tables exist, so a test can plant a column or a setting
            // ahead of the first restaurant opening.
            if (!extra_sql.empty()) plain.conn().exec(extra_sql);
            plain.close();
        }
        // The retail store is closed and gone by now, so this is the restaurant store's first
        // opening of the file.
        open("restoran");
    }
};

TEST_F(RestoranSchema, RestaurantModeOpensTheRestaurantStore) {
    EXPECT_NE(dynamic_cast<RestoranStore*>(store.get()), nullptr);
    EXPECT_EQ(store->mode(), "restoran");
    // The retail edition keeps the retail store.
    auto market = open_store("market", dir.file("varokan_market.db"));
    EXPECT_EQ(dynamic_cast<RestoranStore*>(market.get()), nullptr);
    market->close();
}

TEST_F(RestoranSchema, NewDatabaseHasEveryTableIndexColumnAndFirstSetting) {
    EXPECT_EQ(last_columns(*store, "products", 4),
              (Texts{"rs_kind", "rs_station", "rs_menu", "rs_yield"}));
    EXPECT_EQ(last_columns(*store, "rs_orders", 3), (Texts{"lock_term", "lock_name", "lock_at"}));
    EXPECT_EQ(last_columns(*store, "rs_order_items", 1), (Texts{"uid"}));
    for (const char* table : {"rs_recipe_items", "rs_halls", "rs_tables", "rs_staff", "rs_orders",
                              "rs_order_items", "rs_order_alias", "rs_stock_moves"})
        EXPECT_EQ(count("sqlite_master WHERE type = 'table' AND name = ?", {table}), 1) << table;
    for (const char* index :
         {"idx_rs_recipe_prod", "idx_rs_recipe_ingr", "idx_rs_orders_status", "idx_rs_orders_shift",
          "idx_rs_oitems_order", "idx_rs_moves", "idx_rs_moves_prod", "idx_rs_oitems_uid"})
        EXPECT_EQ(count("sqlite_master WHERE type = 'index' AND name = ?", {index}), 1) << index;
    EXPECT_EQ(meta(*store, "rs_schema"), "5");
    EXPECT_EQ(meta(*store, "allow_negative_stock"), "1");
    EXPECT_TRUE(store->allow_negative_stock());
}

TEST_F(RestoranSchema, ProductListCarriesTheRestaurantFieldsWithTheirDefaults) {
    const std::string id = store->add_product({{"name", "Çay"}});
    const Record* p = store->product_by_id(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["rs_kind"], "dish");
    EXPECT_EQ((*p)["rs_station"], "kitchen");
    EXPECT_EQ((*p)["rs_menu"], 1);
    EXPECT_EQ((*p)["rs_yield"], 1.0);
}

TEST_F(RestoranSchema, OlderProductsAreSortedByTheirUnitOnce) {
    // Only the exact units "porsiya" and "stəkan" give a dish. The empty unit and the capitalised
    // "Porsiya" fall to goods, which shows that the match is case-sensitive.
    open_older({"porsiya", "stəkan", "ədəd", "kq", "l", "", "Porsiya"});
    const Records rows = store->conn().query(
        "SELECT rs_kind, rs_station, rs_menu, rs_yield FROM products ORDER BY rowid");
    const Texts want = {"dish", "dish", "goods", "goods", "goods", "goods", "goods"};
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["rs_kind"], want[i]) << i;
        EXPECT_EQ(rows[i]["rs_station"], "kitchen");
        EXPECT_EQ(rows[i]["rs_menu"], 1);
        EXPECT_EQ(rows[i]["rs_yield"], 1.0);
    }
    // The very first opening already shows the new fields in the product list.
    EXPECT_EQ((*store->products())[0]["rs_kind"], "dish");
    // Kinds chosen since are not touched by later openings.
    sql("UPDATE products SET rs_kind = 'raw'");
    // Sorting by unit a second time would turn the first two products back into dishes and leave
    // fewer than 7 raw ones.
    reopen();
    EXPECT_EQ(count("products WHERE rs_kind = 'raw'"), 7);
}

TEST_F(RestoranSchema, MissingColumnsAreAddedWithoutTouchingKinds) {
    // An opening that stopped after adding the kind column.
    open_older({"porsiya", "ədəd"},
               "ALTER TABLE products ADD COLUMN rs_kind TEXT NOT NULL DEFAULT 'dish';"
               "UPDATE products SET rs_kind = 'semi'");
    EXPECT_EQ(last_columns(*store, "products", 4),
              (Texts{"rs_kind", "rs_station", "rs_menu", "rs_yield"}));
    // By unit these two would be a dish and goods. Both staying "semi" shows that a kind column
    // already present keeps the sorting from running, while the other columns still get their
    // defaults.
    EXPECT_EQ(count("products WHERE rs_kind = 'semi' AND rs_yield = 1 AND rs_menu = 1"), 2);
}

TEST_F(RestoranSchema, NegativeStockDefaultIsWrittenAtMostOnce) {
    // A user's choice stays through later openings.
    store->set_meta("allow_negative_stock", "0");
    reopen();
    EXPECT_EQ(meta(*store, "allow_negative_stock"), "0");
    // A database that chose before its first restaurant opening keeps its choice.
    open_older({}, "INSERT INTO meta(key, value) VALUES ('allow_negative_stock', '0')");
    EXPECT_EQ(meta(*store, "allow_negative_stock"), "0");
    // One that was opened by the restaurant before, without the key, gets none.
    sql("DELETE FROM meta WHERE key = 'allow_negative_stock'");
    // The lower number stands for a file the restaurant store has already worked on. The next
    // opening raises it to 5 again but must not take the absent key for a first opening.
    sql("UPDATE meta SET value = '3' WHERE key = 'rs_schema'");
    reopen();
    EXPECT_TRUE(meta(*store, "allow_negative_stock").is_null());
    EXPECT_EQ(meta(*store, "rs_schema"), "5");
}

TEST_F(RestoranSchema, OrderLinesWithoutUidGetOneAtTheNextOpening) {
    // Lines written before the uid column existed, or without one.
    sql("DROP INDEX idx_rs_oitems_uid");
    for (const char* uid : {"", "abc"})
        sql("INSERT INTO rs_order_items(order_id, name, uid) VALUES ('o1', 'Plov', ?)", {uid});
    // NULL and the empty string are different values in SQL, so a search for one would miss the
    // other; both count as having no uid.
    sql("INSERT INTO rs_order_items(order_id, name, uid) VALUES ('o1', 'Dolma', NULL)");
    reopen();
    const Records uids = store->conn().query("SELECT id, uid FROM rs_order_items ORDER BY id");
    ASSERT_EQ(uids.size(), 3u);
    // The new uid is "i" followed by the row id, so row 1 gets "i1". The line that already had
    // "abc" keeps it.
    EXPECT_EQ(uids[0]["uid"], "i" + text_of(uids[0]["id"]));
    EXPECT_EQ(uids[1]["uid"], "abc");
    EXPECT_EQ(uids[2]["uid"], "i" + text_of(uids[2]["id"]));
}

// A damaged restaurant file opens for reading only, as every edition's does: the restaurant
// part is not brought up to date on it, its bytes stay as they are, and the user is told.
TEST_F(RestoranSchema, ADamagedFileOpensForReadingOnlyWithTheNotice) {
    make("Düyü", "raw", "kq", 2.0, 10.0);
    store->close();
    store.reset();
    const std::string path = db_file("restoran");
    // Only the pages of `sales` are damaged, so the product list can still be read further down.
    damage_pages(path, {"sales"});
    // Taken after the damage, so the comparison at the end covers the opening, the refused write
    // and the closing.
    const std::string before = sha256_hex(read_file_bytes(path));

    open("restoran");
    EXPECT_FALSE(store->db_ok());
    // rfind with position 0 matches only at the start of the text, so this tests the beginning of
    // the notice and leaves the rest open.
    EXPECT_EQ(store->damage_notice().rfind("Baza faylı zədələnib: " + path + "\n\n", 0), 0u)
        << store->damage_notice();
    EXPECT_EQ(store->products()->size(), 1u);
    EXPECT_THROW(store->add_product(product("Çay")), DbError);
    store->close();
    store.reset();
    EXPECT_EQ(sha256_hex(read_file_bytes(path)), before);
}

TEST_F(RestoranSchema, RestaurantOperationsAreServedOnlyByTheRestaurantStore) {
    make("Un", "raw");
    const Caller kassir{"kassir1", false};
    const Record counts = call_operation(*store, kassir, "rs_kind_counts", nullptr, nullptr);
    EXPECT_EQ(counts["raw"], 1);
    // The operation exists, but a caller without a username is refused.
    EXPECT_THROW(call_operation(*store, Caller{}, "rs_kind_counts", nullptr, nullptr),
                 PermissionError);
    // A named user gets no further with an internal method, here one starting with an underscore.
    EXPECT_THROW(call_operation(*store, kassir, "_rs_migrate", nullptr, nullptr), PermissionError);
    auto market = open_store("market", dir.file("varokan_market.db"));
    // The same caller and operation name as in the successful call above; only the store differs.
    EXPECT_THROW(call_operation(*market, kassir, "rs_kind_counts", nullptr, nullptr),
                 PermissionError);
    market->close();
}

}  // namespace
