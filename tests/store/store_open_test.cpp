/*
 * Tests the life of a store file from opening to closing: a fresh schema, encryption of a plain
 * file, upgrades with their safety copy, refusal of foreign files, and noticing changes made by
 * others. Most tests open a store through the fixture, alter the file or its tables by another
 * route, then reopen and check what the store reports. Where a second connection or stream touches
 * the file, a block closes it before the store looks again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/audit_rules.h"
#include "store/clock.h"
#include "store/db_files.h"
#include "store/errors.h"
#include "store/meta_table.h"
#include "store/users_audit.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;
using namespace varokan;
using varokan::testing::StoreTest;

namespace {

// Names beginning with sqlite_ are left out, because SQLite creates those tables and automatic
// indexes itself and they would distort the counts.
Texts names_of(Database& db, const std::string& type) {
    Texts out;
    for (const Record& r :
         db.query("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' "
                  "ORDER BY name",
                  {type}))
        out.push_back(r["name"]);
    return out;
}

}  // namespace

TEST_F(StoreTest, UnknownModeIsRefusedAndCreatesNothing) {
    try {
        open_store("kassa", dir.file("varokan_kassa.db"));
        // FAIL leaves the test at once, so the check on the missing file runs after a refusal
        // alone.
        FAIL() << "a store was opened";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Naməlum rejim: kassa");
    }
    EXPECT_FALSE(fs::exists(dir.file("varokan_kassa.db")));
}

TEST_F(StoreTest, FreshStoreHasTheWholeSchemaAndTheFirstAdministrator) {
    DataStore& s = open("restoran");
    EXPECT_TRUE(s.db_ok());
    EXPECT_EQ(s.product_type(), "restaurant");
    EXPECT_EQ(s.mode(), "restoran");
    EXPECT_TRUE(s.import_report().is_null());
    EXPECT_EQ(text_of(s.get_meta("schema_version")), "17");
    // These counts change with the schema: a new table or index has to be reflected here together
    // with the version above.
    EXPECT_EQ(names_of(s.conn(), "table").size(), 22u);
    // 24 of the script, idx_sales_customer and idx_sales_refunded
    EXPECT_EQ(names_of(s.conn(), "index").size(), 26u);
    Records users =
        s.conn().query("SELECT username, role, must_change, salt, password_hash FROM users");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]["username"], "admin1");
    EXPECT_EQ(users[0]["role"], "Admin");
    EXPECT_EQ(users[0]["must_change"], 1);
    // The password is checked through the stored salt and hash, since the row does not hold "123"
    // itself.
    EXPECT_TRUE(
        verify_password("123", text_of(users[0]["salt"]), text_of(users[0]["password_hash"])));
    EXPECT_EQ(s.products_ver(), 1);
    EXPECT_EQ(s.products()->size(), 0u);
    // The store is closed first so that the raw bytes read below are those of a finished file.
    s.close();
    std::ifstream in(db_file("restoran"), std::ios::binary);
    char magic[16];
    in.read(magic, 16);
    // An unencrypted SQLite file begins with this 16-byte signature, so a different beginning
    // shows that the header was encrypted too.
    EXPECT_NE(std::string(magic, 16), std::string(SQLITE_MAGIC, 16));
}

TEST_F(StoreTest, ReopeningChangesNothingAndAddsNoUser) {
    open("market");
    store->conn().transaction([&] {
        // The edited name acts as a marker: adding the starting users again would show as a second
        // row or as the old name.
        store->conn().run("UPDATE users SET full_name = 'Baş admin' WHERE username = 'admin1'");
    });
    reopen();
    Records users = store->conn().query("SELECT full_name FROM users");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]["full_name"], "Baş admin");
    EXPECT_EQ(store->products_ver(), 1);  // the version lives only in the store object
}

TEST_F(StoreTest, PlainEditionFileIsEncryptedAtOpening) {
    {
        // The block closes this plain connection before the store opens and converts the same
        // file.
        Database plain(db_file("market"));
        plain.exec("CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT)");
    }
    ASSERT_TRUE(db_is_plain(db_file("market")));
    open("market");
    // True for the opening that did the conversion; the reopened store below finds the file
    // already encrypted and answers false.
    EXPECT_TRUE(store->encrypted_now());
    EXPECT_FALSE(db_is_plain(db_file("market")));
    reopen();
    EXPECT_FALSE(store->encrypted_now());
}

TEST_F(StoreTest, ForeignFileIsReportedNotDestroyed) {
    // A file that is no database of ours: the opening fails with the library's error,
    // and the file is left exactly as it was.
    {
        std::ofstream out(db_file("market"), std::ios::binary);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(i * 7 % 251));
    }
    auto before = fs::file_size(db_file("market"));
    EXPECT_THROW(open("market"), DbError);
    EXPECT_EQ(fs::file_size(db_file("market")), before);
}

TEST_F(StoreTest, ExternalChangeSeesOnlyOtherConnections) {
    open("market");
    EXPECT_FALSE(store->external_change());
    // A write through the store's own connection must not count as external, or the program would
    // reload after each of its own saves.
    store->set_meta("x", "1");
    EXPECT_FALSE(store->external_change());
    {
        auto other = db_connect(db_file("market"));
        other->transaction([&] { other->run("INSERT OR REPLACE INTO meta VALUES ('y', '2')"); });
    }
    // Looking also takes note of the change, so the second look, with nothing new in between,
    // answers false.
    EXPECT_TRUE(store->external_change());
    EXPECT_FALSE(store->external_change());
}

// Another program changes a price right after the store opened, before the window first looks
// for changes: that first look finds it and reads the list again.
TEST_F(StoreTest, AChangeByAnotherProgramBeforeTheFirstLookIsFound) {
    DataStore& s = open("market");
    const std::string id = s.add_product(varokan::testing::product("Çay", 2.0));
    // The reference s ends with the old store here; the lines below go through store instead.
    reopen();
    {
        auto other = db_connect(db_file("market"));
        other->transaction([&] { other->run("UPDATE products SET price = 2.5 WHERE id = ?", {id}); });
    }
    // The version is taken before the look, so the test does not depend on its starting number,
    // just on the reload moving it.
    const int64_t before = store->products_ver();
    store->reload_if_changed();
    EXPECT_NE(store->products_ver(), before);
    ASSERT_NE(store->product_by_id(id), nullptr);
    EXPECT_DOUBLE_EQ(number_of((*store->product_by_id(id))["price"]), 2.5);
}

TEST_F(StoreTest, CloseTwiceRaisesNothing) {
    open("market");
    store->close();
    // The fixture's TearDown closes the store once more, so it relies on this as well.
    EXPECT_NO_THROW(store->close());
    EXPECT_FALSE(store->external_change());
}

TEST_F(StoreTest, PylowerFollowsFullUnicodeLowerCase) {
    open("market");
    Database& db = store->conn();
    // Full Unicode lower case turns İ into i followed by the combining dot U+0307, the bytes cc
    // 87, so the result is one character longer than the input.
    EXPECT_EQ(db.scalar("SELECT pylower(?)", {"ƏLİ"}), std::string("əli\xcc\x87"));
    EXPECT_EQ(db.scalar("SELECT pylower(?)", {"IŞIQ"}), "işiq");
    EXPECT_EQ(db.scalar("SELECT pylower(42)"), 42);
    EXPECT_TRUE(db.scalar("SELECT pylower(NULL)").is_null());
}

TEST_F(StoreTest, SafetyCopyOnlyBeforeAnUpgrade) {
    open("market");
    // Lowering the stored number makes a current file look one version old, so the next opening
    // takes the upgrade path and names its copy after v16.
    write_meta(store->conn(), "schema_version", "16");
    reopen();
    int copies = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "backups"))
        if (e.path().filename().string().rfind("yenilemeden_evvel_market_v16_", 0) == 0) ++copies;
    EXPECT_EQ(copies, 1);
    reopen();  // stored version is 17 now: no new copy
    int after = 0;
    // The shorter prefix also catches a copy made for another mode or version, which the first
    // count would miss.
    for (const auto& e : fs::directory_iterator(dir.path() / "backups"))
        if (e.path().filename().string().rfind("yenilemeden_evvel_", 0) == 0) ++after;
    EXPECT_EQ(after, 1);
}

TEST_F(StoreTest, NonNumericStoredVersionMakesNoCopyAndFailsInTheMigration) {
    open("market");
    write_meta(store->conn(), "schema_version", "16a");
    store->close();
    store.reset();
    EXPECT_ANY_THROW(open("market"));
    bool copy = false;
    // The folder may not exist when no copy was made, and iterating over a missing folder throws.
    if (fs::exists(dir.path() / "backups"))
        for (const auto& e : fs::directory_iterator(dir.path() / "backups"))
            copy |= e.path().filename().string().rfind("yenilemeden_evvel_", 0) == 0;
    EXPECT_FALSE(copy);
}

TEST_F(StoreTest, AuditWrappersAreInPlaceOnEveryStore) {
    EXPECT_EQ(_install_audit(),
              AUDIT_RULES().size());  // installed once; a second call adds nothing
    open("market");
    store->conn().transaction([&] {
        store->conn().run(
            "INSERT INTO products(id, name, price, stock, unit) VALUES ('p1', 'Çay', 3.5, 4, "
            "'ədəd')");
    });
    // The row was inserted past the store, so its product list has to be reloaded before
    // delete_product can find p1 and describe it.
    store->reload_products();
    store->delete_product("p1");
    Records rows = store->conn().query("SELECT action, details FROM audit_log");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["action"], "Məhsul silindi");
    EXPECT_EQ(rows[0]["details"], "Çay (stok 4 ədəd, qiymət 3.50)");
    // Deleting an unknown id writes no journal row, so the count stays at 1.
    store->delete_product("missing");
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM audit_log"), 1);
}

TEST_F(StoreTest, ForeignFileGivesAClearMessage) {
    // The unnamed stream is flushed and closed at the end of this statement, before the store
    // opens the file.
    std::ofstream(db_file("market"), std::ios::binary) << std::string(2048, 'x');
    try {
        open("market");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("Baza faylı oxunmadı"), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::file_size(db_file("market")), 2048u);
}
