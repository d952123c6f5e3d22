/*
 * Checks what opening a store does to the database file behind it. A new file gets the full set of
 * columns, an old one is upgraded to schema version 17 with its rows converted, and an unreadable
 * version stops the opening before anything changes. Old files are written through db_connect,
 * which leaves the schema alone, so the upgrade happens only when open is called. Tests that alter
 * rows and then call reopen show which steps run at each opening and which run once.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store/db_files.h"
#include "store/errors.h"
#include "store/meta_table.h"
#include "store/users_audit.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

namespace {

Texts columns_of(Database& db, const std::string& table) {
    Texts out;
    for (const Record& r : db.query("PRAGMA table_info(" + table + ")")) out.push_back(r["name"]);
    return out;
}

// An old database: the tables as an early release made them, without the later columns.
void make_old_database(const std::string& path, const std::string& version) {
    auto db = db_connect(path);
    db->exec(R"(
        CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
        CREATE TABLE users(username TEXT PRIMARY KEY, salt TEXT NOT NULL, password_hash TEXT NOT NULL,
                           role TEXT NOT NULL, full_name TEXT NOT NULL, active INTEGER NOT NULL DEFAULT 1);
        CREATE TABLE products(id TEXT PRIMARY KEY, name TEXT NOT NULL, category TEXT NOT NULL DEFAULT 'Digər',
                              price REAL NOT NULL DEFAULT 0, cost REAL NOT NULL DEFAULT 0,
                              stock REAL NOT NULL DEFAULT 0, min_stock REAL NOT NULL DEFAULT 0,
                              unit TEXT NOT NULL DEFAULT 'ədəd', type TEXT NOT NULL DEFAULT 'market',
                              barcode TEXT NOT NULL DEFAULT '');
        CREATE TABLE sales(id TEXT PRIMARY KEY, created_at TEXT NOT NULL, total REAL NOT NULL,
                           payment_method TEXT, status TEXT NOT NULL DEFAULT 'completed', shift_id TEXT);
    )");
    db->transaction([&] {
        db->run("INSERT INTO meta VALUES ('schema_version', ?)", {version});
        // Together these users cover the must-change rule: an administrator and a cashier with
        // starting passwords, and an administrator who is not a starting user.
        for (const auto& [user, pw, role] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"admin1", "123", "Admin"},
                 {"kassir1", "456", "Kassir"},
                 {"ali", "999", "Admin"}}) {
            // Only salt and hash reach the table, so the upgrade has to recognise a starting
            // password through its hash.
            auto [salt, hash] = hash_password(pw);
            db->run(
                "INSERT INTO users(username, salt, password_hash, role, full_name) VALUES "
                "(?,?,?,?,?)",
                {user, salt, hash, role, user});
        }
        db->run("INSERT INTO products(id, name) VALUES ('p1', 'Un')");
        // The two sales have equal totals and differ in payment method, so the upgrade must use
        // the method to split them. With no column list, the values follow the order of the CREATE
        // TABLE above.
        db->run(
            "INSERT INTO sales VALUES ('s1', '2024-01-01T10:00:00', 12.5, 'Kart', 'completed', "
            "NULL)");
        db->run(
            "INSERT INTO sales VALUES ('s2', '2024-01-01T11:00:00', 12.5, 'Nəğd', 'completed', "
            "NULL)");
    });
}

}  // namespace

TEST_F(StoreTest, NewFileGetsEveryColumnInOrder) {
    open("market");
    Texts products = columns_of(store->conn(), "products");
    // Takes the last seven columns; the iterator arithmetic needs a table with at least that many.
    Texts tail(products.end() - 7, products.end());
    EXPECT_EQ(products.size(), 26u);
    EXPECT_EQ(tail, (Texts{"expiry", "supplier_id", "box_qty", "box_price", "box_barcode",
                           "wh_stock", "img"}));
    Texts sales = columns_of(store->conn(), "sales");
    EXPECT_EQ(Texts(sales.end() - 3, sales.end()),
              (Texts{"gift_part", "prepaid_part", "credit_part"}));
}

TEST_F(StoreTest, OldDatabaseIsBroughtUpToDate) {
    // The file must exist before open, which would otherwise start a new database with nothing to
    // upgrade.
    make_old_database(db_file("market"), "1");
    open("market");
    Database& db = store->conn();
    EXPECT_EQ(text_of(store->get_meta("schema_version")), "17");

    // Starting passwords still in use: only administrators keep the must-change mark.
    Records users = db.query("SELECT username, must_change FROM users ORDER BY username");
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0]["must_change"], 1);  // admin1, starting password
    EXPECT_EQ(users[1]["must_change"], 0);  // ali, not a starting user
    EXPECT_EQ(users[2]["must_change"], 0);  // kassir1, not an administrator

    // The old product row was inserted with id and name only, and its table lacked these columns,
    // so the values are the defaults that the upgrade filled in.
    Record p = db.query_one("SELECT box_qty, box_price, box_barcode, expiry, img FROM products");
    EXPECT_EQ(
        p,
        Record(
            {{"box_qty", 0}, {"box_price", 0.0}, {"box_barcode", ""}, {"expiry", ""}, {"img", 0}}));

    // s1 was paid by Kart, so its whole 12.5 lands in card_part; s2 was paid by Nəğd, so its 12.5
    // lands in cash_part.
    Records sales = db.query("SELECT id, cash_part, card_part FROM sales ORDER BY id");
    EXPECT_EQ(number_of(sales[0]["cash_part"]), 0);
    EXPECT_EQ(number_of(sales[0]["card_part"]), 12.5);
    EXPECT_EQ(number_of(sales[1]["cash_part"]), 12.5);
    EXPECT_EQ(number_of(sales[1]["card_part"]), 0);
    EXPECT_FALSE(
        db.query_one("SELECT name FROM sqlite_master WHERE name = 'idx_sales_customer'").is_null());

    // The starting-password rule acted once: a later opening marks nobody again.
    db.transaction([&] { db.run("UPDATE users SET must_change = 0"); });
    // admin1 still has its starting password, as only the mark was cleared. If the rule ran again,
    // the sum would be 1.
    reopen();
    EXPECT_EQ(store->conn().scalar("SELECT SUM(must_change) FROM users"), 0);
}

TEST_F(StoreTest, MigrationRepairsPaymentPartsAtEveryOpening) {
    open("market");
    Database& db = store->conn();
    // The rows go in after the first opening, when the schema is already current, so the repair
    // cannot depend on a version upgrade.
    db.transaction([&] {
        db.run(
            "INSERT INTO sales(id, created_at, total, payment_method, cash_part, card_part) "
            "VALUES ('a', 'x', 9, 'Kart', 3, NULL), ('b', 'x', 9, 'Nəğd', 4, 5)");
    });
    reopen();
    Records rows = store->conn().query("SELECT cash_part, card_part FROM sales ORDER BY id");
    // Row a has no card_part, so both parts are worked out anew from the method: Kart puts the
    // full 9 on the card and the stored 3 in cash is replaced by 0.
    EXPECT_EQ(number_of(rows[0]["cash_part"]), 0);
    EXPECT_EQ(number_of(rows[0]["card_part"]), 9);
    EXPECT_EQ(number_of(rows[1]["cash_part"]), 4);  // both parts set: untouched
    EXPECT_EQ(number_of(rows[1]["card_part"]), 5);
}

// A higher stored version is not refused: 25 is overwritten with 17.
TEST_F(StoreTest, NewerStoredVersionOpensAndIsStamped17) {
    open("market");
    write_meta(store->conn(), "schema_version", "25");
    reopen();
    EXPECT_EQ(text_of(store->get_meta("schema_version")), "17");
}

TEST_F(StoreTest, AStoredVersionThatIsNoWholeNumberStopsTheOpeningBeforeAnyChange) {
    // NULL and empty text share one reason. "16a" shows that a leading number is not enough, and
    // the twenty nines, beyond the 64-bit range, that an overflowing number is rejected, not cut
    // down.
    const std::pair<Record, std::string> cases[] = {
        {nullptr, "boşdur"},
        {"", "boşdur"},
        {"16a", "tam ədəd deyil: \"16a\""},
        {"99999999999999999999", "tam ədəd deyil: \"99999999999999999999\""},
    };
    for (const auto& [stored, why] : cases) {
        SCOPED_TRACE(stored.dump());
        // Each case needs a clean directory, because the plain CREATE TABLE statements fail if the
        // tables already exist.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        make_old_database(db_file("market"), "1");
        auto schema = [&] {
            auto db = db_connect(db_file("market"));
            // The sql column is part of the comparison because SQLite rewrites a table's stored
            // CREATE statement when a column is added. Names alone would reveal new tables and
            // indexes, but not new columns.
            return db->query("SELECT type, name, sql FROM sqlite_master ORDER BY name");
        };
        {
            // The block ends this connection's scope before the store opens the same file.
            auto db = db_connect(db_file("market"));
            db->transaction([&] {
                db->run("UPDATE meta SET value = ? WHERE key = 'schema_version'", {stored});
            });
        }
        const Records before = schema();
        try {
            open("market");
            ADD_FAILURE() << "the store opened";
        } catch (const SchemaError& e) {
            // The message carries both the reason and the path of the database file.
            EXPECT_EQ(e.what(), "Bazanın sxem versiyası " + why + ": " + db_file("market"));
        }
        // No table, column or index was made, no safety copy, and the value is as it was.
        EXPECT_EQ(schema(), before);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "backups"));
        EXPECT_EQ(db_connect(db_file("market"))
                      ->scalar("SELECT value FROM meta WHERE key = 'schema_version'"),
                  stored);
    }
}

// The mark follows the role: reopening clears it from the Kassir user, while admin1, which the
// opened store already has without an insert here, keeps it.
TEST_F(StoreTest, MustChangeSurvivesOnlyOnAdministrators) {
    open("market");
    store->conn().transaction([&] {
        store->conn().run(
            "INSERT INTO users(username, salt, password_hash, role, full_name, must_change) "
            "VALUES ('k', '00', '00', 'Kassir', 'K', 1)");
    });
    reopen();
    EXPECT_EQ(store->conn().scalar("SELECT must_change FROM users WHERE username = 'k'"), 0);
    EXPECT_EQ(store->conn().scalar("SELECT must_change FROM users WHERE username = 'admin1'"), 1);
}
