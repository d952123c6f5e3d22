/*
 * Opens stores in a temporary folder that holds an old varokan.db, a data.json or neither, and
 * checks what the first opening brings in. The old file has to be in place before open is called,
 * because the import or the seed runs while an edition's database file is new; an opening that
 * finds that file reports null and adds nothing. The tests then read the tables with plain SQL and
 * compare them with counts worked out from the input. The switch for sample data is shared by the
 * whole program, so the common fixture turns it off after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/demo_data.h"
#include "store/money.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace varokan {
namespace {

using testing::StoreTest;
using testing::TempDir;

// Table and condition are pasted into the SQL text as they are, so pass fixed text from the test
// itself. An empty condition counts the whole table.
int64_t count_in(DataStore& s, const std::string& table, const std::string& where = "") {
    return s.conn()
        .scalar("SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where))
        .get<int64_t>();
}

// Sorted by id, so a comparison does not depend on the order in which the rows were inserted.
Texts ids_of(DataStore& s, const std::string& table) {
    Texts ids;
    for (const Record& v : s.conn().column("SELECT id FROM " + table + " ORDER BY id"))
        ids.push_back(v.get<std::string>());
    return ids;
}

// Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the end
// of the statement, so the text is on disk before a store is opened on the folder.
void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The switch for sample data is not part of the store or the folder, so a test that turns it on
// would otherwise change the tests that run after it.
class LegacyTest : public StoreTest {
  protected:
    // Runs after a failed ASSERT as well, which a reset at the end of a test body would not.
    void TearDown() override {
        set_demo_data_enabled(false);
        StoreTest::TearDown();
    }
};

// ---- The old common database of both editions ----

class LegacySplitTest : public LegacyTest {
  protected:
    // Builds "varokan.db" in the data folder: products of each type in `types` (count
    // per type), three sales whose lines name products of both editions, two shifts.
    void make_common_db(const std::map<std::string, int>& types) {
        // Built under a working name in the same folder and renamed at the end, so that varokan.db
        // appears there only when it is complete and closed.
        const std::string source = dir.file("common_build.db");
        // An ordinary market store supplies the tables. The sample data must be off at this point,
        // or the goods it adds would be counted with those inserted below.
        auto common = open_store("market", source);
        Database& db = common->conn();
        // One transaction for all rows: SQLite would otherwise commit each insert by itself, which
        // is far slower with more than a hundred products.
        db.transaction([&] {
            // Ids are the type and a running number, such as "market-0". The empty type gives
            // "-0", which is still unique among the ids.
            for (const auto& [type, n] : types)
                for (int i = 0; i < n; ++i)
                    db.run("INSERT INTO products(id, name, type) VALUES (?,?,?)",
                           {type + "-" + std::to_string(i), "Mal " + std::to_string(i), type});
            // Gives sale0 to sale2 on 1 to 3 January 2023. The day is built with one fixed zero in
            // front, so this form holds for at most nine sales.
            for (int i = 0; i < 3; ++i) {
                const std::string sid = "sale" + std::to_string(i);
                db.run("INSERT INTO sales(id, created_at, total) VALUES (?,?,?)",
                       {sid, "2023-01-0" + std::to_string(i + 1) + "T10:00:00", 5});
                // A sale gets one line for each type that has products, naming the first product
                // of that type. With four types that makes 3 x 4 = 12 lines. A type with a count
                // of zero is passed over, so that no line names a product that was not inserted.
                for (const auto& [type, n] : types)
                    if (n > 0)
                        db.run(
                            "INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
                            "VALUES (?,?,?,?,?)",
                            {sid, type + "-0", "Mal 0", 1, 1});
            }
            for (int i = 0; i < 2; ++i)
                db.run("INSERT INTO shifts(id, username, full_name, opened_at) VALUES (?,?,?,?)",
                       {"shift" + std::to_string(i), "admin1", "Administrator", "2023-01-01"});
        });
        // The store must be closed before the rename. The rename moves the main file alone, and
        // rows still waiting in a write-ahead log would be left behind under the working name.
        common->close();
        common.reset();
        fs::rename(source, dir.file("varokan.db"));
    }
    // The 3 sales and 2 shifts are the loop counts of make_common_db; change them together. An
    // edition keeps the whole history, so just the two product numbers differ between cases.
    Record split_report(int64_t products, int64_t removed) {
        return {{"source", "varokan.db"},
                {"products", products},
                {"removed", removed},
                {"sales", 3},
                {"shifts", 2}};
    }
};

// The common file holds 120 + 40 + 1 + 2 = 163 products. The market keeps 120 and removes 43, the
// restaurant keeps 40 and removes 123. A product with an empty type counts as foreign to both,
// unlike a product without a type in data.json, which goes to the market.
TEST_F(LegacySplitTest, EachEditionKeepsItsOwnProductsAndTheWholeHistory) {
    make_common_db({{"market", 120}, {"restaurant", 40}, {"", 1}, {"geyim", 2}});
    // Switched on after make_common_db, not before: that helper opens a new market store itself,
    // which would then be filled with sample goods.
    set_demo_data_enabled(true);  // the split takes the place of the seed

    struct Case {
        const char* mode;
        const char* kept_type;
        int64_t kept, removed;
    };
    // The mode and the product type are different words for the restaurant: the mode is
    // "restoran", the type stored in the rows is "restaurant".
    for (const Case& c :
         {Case{"market", "market", 120, 43}, Case{"restoran", "restaurant", 40, 123}}) {
        SCOPED_TRACE(c.mode);
        // Both modes are opened in the same folder. The second case gets its full numbers only if
        // the first left the common file as it was.
        DataStore& s = open(c.mode);
        EXPECT_EQ(s.import_report(), split_report(c.kept, c.removed));
        EXPECT_EQ(count_in(s, "products"), c.kept);
        // Together with the total above, this shows that no product of another type is left.
        EXPECT_EQ(count_in(s, "products", "type = '" + std::string(c.kept_type) + "'"), c.kept);
        EXPECT_EQ(count_in(s, "sales"), 3);
        EXPECT_EQ(count_in(s, "shifts"), 2);
        // Lines of removed products keep their id and name.
        EXPECT_EQ(count_in(s, "sale_items"), 12);
        // The type "geyim" belongs to neither edition, so its product is removed in both cases,
        // yet its three lines, one in each sale, must still be readable.
        EXPECT_EQ(count_in(s, "sale_items", "product_id = 'geyim-0' AND name = 'Mal 0'"), 3);
        // The common file was made by open_store and so has its first account already; the split
        // must not end with a second one.
        EXPECT_EQ(count_in(s, "users"), 1);

        // A later opening finds the file and does not split or seed again.
        reopen();
        // The sample data is still switched on here, so the unchanged product count also shows
        // that seeding depends on the database file being new.
        EXPECT_TRUE(store->import_report().is_null());
        EXPECT_EQ(count_in(*store, "products"), c.kept);
    }
    // Both openings leave the source in the folder.
    EXPECT_TRUE(fs::exists(dir.file("varokan.db")));
}

// A split that removes nothing still gives a report, with a zero in it. A null report means that
// no import took place.
TEST_F(LegacySplitTest, NothingOfTheOtherEditionRemovesNothing) {
    make_common_db({{"market", 5}});
    DataStore& s = open("market");
    EXPECT_EQ(s.import_report(), split_report(5, 0));
    EXPECT_EQ(count_in(s, "products"), 5);
}

// The common file even holds two products of this edition's type, but no rows are taken from it
// and the report stays null.
TEST_F(LegacySplitTest, OtherEditionsDoNotTakeTheCommonDatabaseOver) {
    make_common_db({{"market", 5}, {"aptek", 2}});
    DataStore& s = open("aptek");
    EXPECT_TRUE(s.import_report().is_null());
    EXPECT_EQ(count_in(s, "products"), 0);
    EXPECT_EQ(count_in(s, "sales"), 0);
}

// ---- The oldest data file, data.json ----

class LegacyJsonTest : public LegacyTest {
  protected:
    // Call this before the first opening of an edition in the folder; an opening that finds the
    // edition's database does not read the file.
    void write_data_json(const Record& data) { write_text(dir.file("data.json"), data.dump()); }
    // Reads from the store that is open at the moment, so the same call answers for another
    // edition after the next open. The name must be unique within the sale, since one row is
    // expected.
    Record item(const std::string& sale_id, const std::string& name) {
        return store->conn().query_one(
            "SELECT product_id, cost FROM sale_items WHERE sale_id = ? AND name = ?",
            {sale_id, name});
    }
};

// Three market products (two with one name), one without a type, two restaurant
// products; two shifts; two sales whose lines find their products in different ways.
Record mixed_file() {
    // The lines of s1 cover the ways to a product. "Su" has a name alone and two products share
    // it; "Plov" leads to a restaurant product; "Köhnə mal" has a null id and a name that matches
    // nothing; "Pendir" brings its own cost, 4.5 against the product's 5; "Çörək" gives the id.
    // The sale s2 has a subtotal that differs from its total, so the test can tell which of the
    // two was used.
    return Record::parse(R"json({
      "products": [
        {"id": "m1", "name": "Çörək", "type": "market", "price": 0.7, "cost": 0.4, "stock": 10},
        {"id": "m2", "name": "Su", "type": "market", "price": 0.5, "cost": 0.2, "stock": 50},
        {"id": "m3", "name": "Su", "type": "market", "price": 0.5, "cost": 0.25, "stock": 30,
         "barcode": "4760000000017", "extra": "ignored"},
        {"id": "u1", "name": "Pendir", "price": 9, "cost": 5, "stock": 3},
        {"id": "r1", "name": "Plov", "type": "restaurant", "price": 8, "cost": 3, "stock": 0},
        {"id": "r2", "name": "Dolma", "type": "restaurant", "price": 7, "cost": 2.5}
      ],
      "shifts": [
        {"id": "sh1", "username": "kassir1", "full_name": "Kassir Bir",
         "opened_at": "2022-03-01T09:00:00", "closed_at": "2022-03-01T21:00:00",
         "counted_cash": 120.5, "summary": {"cəm": 120.5, "satış": 2}},
        {"id": "sh2", "username": "kassir1", "full_name": "Kassir Bir",
         "opened_at": "2022-03-02T09:00:00", "opening_cash": 20, "status": "open"}
      ],
      "sales": [
        {"id": "s1", "created_at": "2022-03-01T10:00:00", "total": 17.5,
         "payment_method": "Nəğd", "shift_id": "sh1", "items": [
           {"name": "Su", "price": 0.5, "quantity": 2},
           {"name": "Plov", "price": 8, "quantity": 1},
           {"name": "Köhnə mal", "product_id": null, "price": 1, "quantity": 1},
           {"name": "Pendir", "price": 9, "quantity": 0.5, "cost": 4.5},
           {"name": "Çörək", "product_id": "m1", "price": 0.7, "quantity": 5}
        ]},
        {"id": "s2", "created_at": "2022-03-02T11:00:00", "total": 8, "subtotal": 9,
         "payment_method": "Kart", "items": [{"name": "Dolma", "price": 7, "quantity": 1}]}
      ]
    })json");
}

// The file's presence alone takes the place of the seed. With sample data switched on, an empty
// object still leaves the tables empty.
TEST_F(LegacyJsonTest, EmptyFileImportsNothingAndAddsNoSampleData) {
    write_data_json(Record::object());
    set_demo_data_enabled(true);
    DataStore& s = open("market");
    // The report is filled with zeros rather than null, which tells an empty import from no
    // import.
    EXPECT_EQ(s.import_report(),
              (Record{{"source", "data.json"}, {"products", 0}, {"sales", 0}, {"shifts", 0}}));
    for (const char* table : {"products", "sales", "sale_items", "shifts"})
        EXPECT_EQ(count_in(s, table), 0) << table;
    EXPECT_TRUE(fs::exists(dir.file("data.json")));
}

// sh1 gives neither a status nor opening cash and comes out as "closed" with 0. sh2 states both
// and keeps its values, while the fields it lacks become null instead of zero.
TEST_F(LegacyJsonTest, ShiftsAndSalesAreImportedWithTheirDefaults) {
    write_data_json(mixed_file());
    DataStore& s = open("market");

    const Record sh1 = s.conn().query_one("SELECT * FROM shifts WHERE id = 'sh1'");
    EXPECT_EQ(sh1["status"], "closed");
    EXPECT_EQ(sh1["opening_cash"], 0);
    EXPECT_EQ(sh1["counted_cash"], 120.5);
    // The summary is an object in the file but text in the table: one line, a space after each
    // comma and colon, and letters outside ASCII written as they are.
    EXPECT_EQ(sh1["summary"], "{\"cəm\": 120.5, \"satış\": 2}");
    const Record sh2 = s.conn().query_one("SELECT * FROM shifts WHERE id = 'sh2'");
    EXPECT_EQ(sh2["status"], "open");
    EXPECT_EQ(sh2["opening_cash"], 20);
    EXPECT_TRUE(sh2["closed_at"].is_null());
    EXPECT_TRUE(sh2["counted_cash"].is_null());
    EXPECT_TRUE(sh2["summary"].is_null());

    const Record s1 = s.conn().query_one("SELECT * FROM sales WHERE id = 's1'");
    // s1 has no subtotal, so it takes the total, 17.5. s2 states 9 beside a total of 8, and its
    // own figure must win.
    EXPECT_EQ(s1["subtotal"], 17.5);
    EXPECT_EQ(s1["shift_id"], "sh1");
    EXPECT_EQ(s.conn().scalar("SELECT subtotal FROM sales WHERE id = 's2'"), 9);
    // s2 was paid with "Kart" and names no card part in the file. The part becomes the whole
    // total, 8, and not the subtotal, 9.
    EXPECT_EQ(s.conn().scalar("SELECT card_part FROM sales WHERE id = 's2'"), 8);
}

// Products are divided between the editions, but sales and shifts go to both in full. A sale line
// may therefore name a product that this edition does not have.
TEST_F(LegacyJsonTest, EachEditionImportsItsProductsAndEverySaleAndShift) {
    struct Case {
        const char* mode;
        Texts products;
        std::map<std::string, Record> line_costs;  // line name of s1 -> cost
    };
    // A line's own cost comes first, as with "Pendir" at 4.5. Without one, the cost comes from the
    // product, provided this edition imported it: "Su" gives 0.25 from m3 in the market and null
    // in the restaurant, and "Plov" gives null and 3. Null means that the cost is unknown; a zero
    // would count the sale as pure profit.
    const Case cases[] = {
        {"market",
         {"m1", "m2", "m3", "u1"},
         {{"Su", 0.25}, {"Plov", nullptr}, {"Pendir", 4.5}, {"Çörək", 0.4}}},
        {"restoran",
         {"r1", "r2"},
         {{"Su", nullptr}, {"Plov", 3}, {"Pendir", 4.5}, {"Çörək", nullptr}}},
    };
    // Written once for both editions, so the first import must leave the file usable for the
    // second.
    write_data_json(mixed_file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DataStore& s = open(c.mode);
        EXPECT_EQ(s.import_report(), (Record{{"source", "data.json"},
                                             {"products", c.products.size()},
                                             {"sales", 2},
                                             {"shifts", 2}}));
        // u1 has no type in the file and is listed under the market, not under the restaurant.
        EXPECT_EQ(ids_of(s, "products"), c.products);
        EXPECT_EQ(ids_of(s, "sales"), (Texts{"s1", "s2"}));
        EXPECT_EQ(ids_of(s, "shifts"), (Texts{"sh1", "sh2"}));
        for (const auto& [name, cost] : c.line_costs)
            EXPECT_EQ(item("s1", name)["cost"], cost) << name;
        // Names find the ids of the file's products, imported into this edition or not.
        EXPECT_EQ(item("s1", "Su")["product_id"], "m3");  // the later of two equal names
        EXPECT_EQ(item("s1", "Plov")["product_id"], "r1");
        EXPECT_EQ(item("s1", "Pendir")["product_id"], "u1");
        EXPECT_EQ(item("s1", "Çörək")["product_id"], "m1");
        // A line whose product cannot be found is kept with a null id; it does not fail the
        // import.
        EXPECT_TRUE(item("s1", "Köhnə mal")["product_id"].is_null());
    }
    // Stock stays as the file gives it; missing barcodes are empty.
    DataStore& s = open("market");
    // Sale s1 sells 5 of m1 and 2 of "Su", yet m1 stays at 10 and m3 at 30. The file's stock
    // already reflects its past sales, so the import must not subtract them again.
    const std::map<std::string, double> stock = {{"m1", 10}, {"m2", 50}, {"m3", 30}, {"u1", 3}};
    for (const auto& [id, qty] : stock)
        EXPECT_EQ(s.conn().scalar("SELECT stock FROM products WHERE id = ?", {id}), qty) << id;
    EXPECT_EQ(s.conn().scalar("SELECT barcode FROM products WHERE id = 'm3'"), "4760000000017");
    EXPECT_EQ(s.conn().scalar("SELECT barcode FROM products WHERE id = 'm1'"), "");
    // The missing type is filled in, so later queries by type find the product.
    EXPECT_EQ(s.conn().scalar("SELECT type FROM products WHERE id = 'u1'"), "market");
}

// The import is all or nothing. Where a case carries a valid shift beside the broken part, a
// partial import would leave that shift behind, and the counts at the end would show it.
TEST_F(LegacyJsonTest, BadFileFailsTheOpeningAndLeavesNothing) {
    const Record shift = {{"id", "sh1"},
                          {"username", "kassir1"},
                          {"full_name", "Kassir Bir"},
                          {"opened_at", "2022-03-01T09:00:00"}};
    const Record sale = {
        {"id", "s1"},
        {"created_at", "2022-03-01T10:00:00"},
        {"total", 1},
        {"payment_method", "Nəğd"},
        {"items", Record::array({{{"name", "Su"}, {"price", 1}, {"quantity", 1}}})}};
    // Takes the record by value, so the shared shift and sale stay whole for the other cases.
    auto without = [](Record r, const char* key) {
        r.erase(key);
        return r;
    };
    // A key that is present with null is a different input from a missing key, and both have to be
    // refused.
    Record null_time = sale;
    null_time["created_at"] = nullptr;
    Record item_without_price = sale;
    item_without_price["items"][0].erase("price");
    struct Case {
        const char* what;
        std::string text;
    };
    // The cases go from text that does not parse, through a wrong shape, to single rows with a
    // missing field. A repeated shift id is well formed by itself and clashes only with the row
    // before it.
    const std::vector<Case> cases = {
        {"not JSON", "{\"shifts\": ["},
        {"top level a list", "[]"},
        {"products not a list", Record{{"products", "Su"}}.dump()},
        {"product without name",
         Record{{"products", Record::array({{{"id", "p1"}}})}, {"shifts", Record::array({shift})}}
             .dump()},
        {"product without id",
         Record{{"products", Record::array({{{"name", "Su"}}})}, {"shifts", Record::array({shift})}}
             .dump()},
        {"shift without user name",
         Record{{"shifts", Record::array({shift, without(shift, "username")})}}.dump()},
        {"repeated shift id", Record{{"shifts", Record::array({shift, shift})}}.dump()},
        {"sale without total", Record{{"shifts", Record::array({shift})},
                                      {"sales", Record::array({without(sale, "total")})}}
                                   .dump()},
        {"sale time null",
         Record{{"shifts", Record::array({shift})}, {"sales", Record::array({null_time})}}.dump()},
        {"item without price",
         Record{{"shifts", Record::array({shift})}, {"sales", Record::array({item_without_price})}}
             .dump()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case: the failed opening leaves a database file, and in a shared
        // folder the next case would find it and import nothing.
        TempDir folder;
        write_text(folder.path() / "data.json", c.text);
        const std::string db = folder.file("varokan_market.db");
        // That the opening fails is the rule here; the type of the exception is left open.
        EXPECT_ANY_THROW(open_store("market", db));
        // The file exists now: the next opening neither imports nor seeds.
        auto again = open_store("market", db);
        EXPECT_TRUE(again->import_report().is_null());
        for (const char* table : {"products", "shifts", "sales", "sale_items"})
            EXPECT_EQ(count_in(*again, table), 0) << table;
        again->close();
    }
}

// ---- The first-run seed ----

class LegacyFirstRunSeed : public LegacyTest {};

// Checks both the built-in default and the switch at run time. A new store without samples is
// still usable, since it has one account.
TEST_F(LegacyFirstRunSeed, SwitchedOffByDefaultAndWritesNothing) {
    EXPECT_FALSE(DEMO_DATA);
    EXPECT_FALSE(demo_data_enabled());
    DataStore& s = open("market");
    for (const char* table : {"products", "sales", "sale_items", "shifts"})
        EXPECT_EQ(count_in(s, table), 0) << table;
    EXPECT_EQ(s.conn().column("SELECT username FROM users"), Records{"admin1"});
    EXPECT_TRUE(s.import_report().is_null());
}

// The switch stays on for the reopening as well, so it is the existing database that prevents a
// second filling.
TEST_F(LegacyFirstRunSeed, SwitchedOnFillsANewDatabaseOnce) {
    set_demo_data_enabled(true);
    for (const char* mode : {"market", "restoran"}) {
        SCOPED_TRACE(mode);
        DataStore& s = open(mode);
        // seed_products gives the same list at every call, so the list fetched here can be
        // compared with the rows that the opening wrote.
        const Records samples = seed_products(mode);
        ASSERT_FALSE(samples.empty());
        ASSERT_EQ(count_in(s, "products"), static_cast<int64_t>(samples.size()));
        for (const Record& p : samples) {
            const Record row = s.conn().query_one(
                "SELECT name, stock, barcode, type FROM products WHERE id = ?", {p["id"]});
            EXPECT_EQ(row, (Record{{"name", p["name"]},
                                   {"stock", p["stock"]},
                                   {"barcode", p["barcode"]},
                                   {"type", p["type"]}}));
        }
        // The number of sales varies: three to seven on each of seven days, so between 21 and 49.
        const int64_t sales = count_in(s, "sales");
        EXPECT_GE(sales, 7 * 3);
        EXPECT_LE(sales, 7 * 7);
        EXPECT_EQ(count_in(s, "sale_items", "product_id NOT IN (SELECT id FROM products)"), 0);
        EXPECT_EQ(count_in(s, "shifts"), 0);

        reopen();
        // Compared with the count read before, not with a fixed number, because the count differs
        // from one seed to the next.
        EXPECT_EQ(count_in(*store, "sales"), sales);
        EXPECT_EQ(count_in(*store, "products"), static_cast<int64_t>(samples.size()));
    }
}

// Digits are weighted 1, 3, 1, 3 from the left, the check digit included, and the sum must be a
// multiple of ten. For 4760000000016: 4 + 7x3 + 6 + 1x3 + 6 = 40.
bool valid_ean13(const std::string& code) {
    // Length and digits are tested first, because the sum below reads 13 places and takes each for
    // a digit.
    if (code.size() != 13 || !std::all_of(code.begin(), code.end(), ::isdigit)) return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) sum += (code[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return sum % 10 == 0;
}

TEST_F(LegacyFirstRunSeed, SampleProductsBelongToTheEdition) {
    const std::map<std::string, std::string> types = {{"market", "market"},
                                                      {"restoran", "restaurant"},
                                                      {"geyim", "geyim"},
                                                      {"aptek", "aptek"},
                                                      {"telefon", "telefon"}};
    // Adds up the goods of all editions, to be compared with the full list below. Sample goods of
    // an edition missing from this map would make the two differ.
    size_t all = 0;
    // Ids are collected across editions and so must be unique in the whole table. The barcode set
    // is made anew for each edition.
    std::set<std::string> ids;
    for (const auto& [mode, type] : types) {
        SCOPED_TRACE(mode);
        const Records products = seed_products(mode);
        // Eight sample goods each for the shop and the restaurant, none for the others.
        EXPECT_EQ(products.size(), mode == "market" || mode == "restoran" ? 8u : 0u);
        all += products.size();
        std::set<std::string> barcodes;
        for (const Record& p : products) {
            for (const char* key : {"id", "name", "category", "price", "cost", "stock", "min_stock",
                                    "unit", "type", "barcode"})
                EXPECT_TRUE(p.contains(key)) << key;
            EXPECT_EQ(p["type"], type);
            EXPECT_TRUE(ids.insert(p["id"].get<std::string>()).second);
            const std::string barcode = p["barcode"];
            // Of the sample goods, those of the market carry barcodes; the others have an empty
            // text, not a missing key.
            if (type == "market") {
                EXPECT_TRUE(valid_ean13(barcode)) << barcode;
                EXPECT_TRUE(barcodes.insert(barcode).second) << barcode;
            } else {
                EXPECT_EQ(barcode, "");
            }
        }
        EXPECT_EQ(seed_products(mode), products);  // the same list at every call
    }
    EXPECT_EQ(seed_products().size(), all);
    // An unknown edition gets no goods, whereas a call without an edition gives the whole table.
    EXPECT_TRUE(seed_products("kafe").empty());
    // Codes follow the row in the whole table: the first two rows, then a restaurant row.
    const Records market = seed_products("market");
    // The twelfth digit is the row counted from one and the last is the check digit: 1 and 6 in
    // the first row, 2 and 3 in the second.
    EXPECT_EQ(market[0]["barcode"], "4760000000016");
    EXPECT_EQ(market[1]["barcode"], "4760000000023");
    // The restaurant rows follow the eight of the market, so r1 is first in its own list and has
    // index 8 in the full one.
    EXPECT_EQ(seed_products("restoran").at(0)["id"], "r1");
    EXPECT_EQ(seed_products().at(8)["id"], "r1");
}

TEST_F(LegacyFirstRunSeed, SampleSalesCoverTheLastWeek) {
    // The clock is fixed before the sales are made, as their dates are counted back from now: with
    // 10 March as today, the week begins on 4 March.
    set_fake_now(local_time(2024, 3, 10, 8, 30));
    const Records products = seed_products("market");
    const Records sales = seed_sales(products);
    std::map<std::string, double> price;
    for (const Record& p : products) price[p["id"].get<std::string>()] = p["price"].get<double>();

    std::map<std::string, int> per_day;
    std::string previous;
    std::set<std::string> ids;
    for (const Record& s : sales) {
        const std::string at = s["created_at"];
        // ISO times of one form sort as text in the order of time. Equal neighbours are allowed,
        // because the sales of one day share one moment.
        EXPECT_LE(previous, at) << "oldest first";
        EXPECT_LE(at, iso_micro(now()));
        previous = at;
        // The first ten characters are the date, as in "2024-03-10".
        ++per_day[at.substr(0, 10)];
        EXPECT_TRUE(ids.insert(s["id"].get<std::string>()).second);
        EXPECT_EQ(s["id"].get<std::string>().size(), 12u);
        EXPECT_TRUE(s["payment_method"] == "Nəğd" || s["payment_method"] == "Kart");
        EXPECT_EQ(s["cashier"], "Admin");
        EXPECT_EQ(s["cashier_username"], "admin1");
        EXPECT_EQ(s["status"], "completed");
        const Record& items = s["items"];
        EXPECT_GE(items.size(), 1u);
        EXPECT_LE(items.size(), 3u);
        double total = 0;
        for (const Record& it : items) {
            const int qty = it["quantity"];
            EXPECT_GE(qty, 1);
            EXPECT_LE(qty, 3);
            const double unit_price = price.at(it["product_id"].get<std::string>());
            EXPECT_EQ(it["price"], unit_price);
            // Rounding happens twice: each line's net first, then the sum of the rounded nets. The
            // total therefore agrees with the lines as they are shown.
            EXPECT_EQ(it["net"], round2(unit_price * qty));
            total += it["net"].get<double>();
        }
        EXPECT_EQ(s["total"], round2(total));
        // The sample sales have no discount, so nothing lies between subtotal and total.
        EXPECT_EQ(s["subtotal"], s["total"]);
    }
    const std::vector<std::string> days = {"2024-03-04", "2024-03-05", "2024-03-06", "2024-03-07",
                                           "2024-03-08", "2024-03-09", "2024-03-10"};
    // The sizes are compared first, so that a day outside the week is noticed. A day missing from
    // the map reads as 0 in the loop below and fails the lower bound.
    ASSERT_EQ(per_day.size(), days.size());
    for (const std::string& day : days) {
        EXPECT_GE(per_day[day], 3) << day;
        EXPECT_LE(per_day[day], 7) << day;
    }
    // One moment a day, the time of now; no product twice in one sale.
    std::map<std::string, std::set<std::string>> moments;
    // Collects the distinct times of each day. A set with a single member then proves that the
    // day's sales share one moment.
    for (const Record& s : sales) {
        const std::string at = s["created_at"];
        moments[at.substr(0, 10)].insert(at);
        std::set<std::string> in_sale;
        for (const Record& it : s["items"])
            EXPECT_TRUE(in_sale.insert(it["product_id"].get<std::string>()).second);
    }
    for (const auto& [day, at] : moments) EXPECT_EQ(at, std::set<std::string>{day + "T08:30:00"});
    EXPECT_TRUE(seed_sales({}).empty());  // no goods: no sales, not empty ones
}

}  // namespace
}  // namespace varokan
