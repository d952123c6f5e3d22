// Tests of store/schema: the creation script on an empty and on an older database, its
// tables, indexes, columns, defaults and foreign keys, and the column additions table.
#include "store/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varokan {
namespace {

// A private in-memory database with a few helpers over the plain C interface.
class MemDb {
  public:
    // Each object gets a database of its own, which SQLite drops when the connection closes, so
    // tests cannot see each other's tables. Foreign keys stay at SQLite's default unless a test
    // switches them on.
    MemDb() {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("open failed");
    }
    // sqlite3_close refuses to close while a prepared statement is still open, which is why rows()
    // finalizes its statement before it returns.
    ~MemDb() { sqlite3_close(db_); }
    // A copy would hold the same handle and close it a second time.
    MemDb(const MemDb&) = delete;
    MemDb& operator=(const MemDb&) = delete;

    // Runs a multi-statement script; returns the error text, empty on success.
    std::string exec(const std::string& sql) {
        char* err = nullptr;
        // sqlite3_exec stops at the first statement that fails. Those before it stay in effect,
        // since no transaction is opened here.
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return "";
        // The message belongs to SQLite, so it is copied before sqlite3_free releases it.
        std::string msg = err ? err : "error";
        sqlite3_free(err);
        return msg;
    }

    // Every row of one statement, each value as text ("<null>" for NULL).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        // Only the first statement of the text is compiled, so a script with several statements
        // has to go through exec(). A failed prepare leaves no statement to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        std::vector<std::vector<std::string>> out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // SQLite returns a null pointer for NULL and converts other values to text, so a
                // REAL zero reads "0.0" and an INTEGER zero "0". The pointer is valid only until
                // the next step, hence the copy into a string.
                const unsigned char* v = sqlite3_column_text(st, i);
                row.push_back(v ? reinterpret_cast<const char*>(v) : "<null>");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return out;
    }

    std::string one(const std::string& sql) {
        auto r = rows(sql);
        return r.empty() ? "<none>" : r.front().front();
    }

    // Takes an SQL expression, so a query has to come in its own parentheses. The result is the
    // storage class of the value, which may differ from the declared type of its column.
    std::string type_of(const std::string& sql) {
        auto r = rows("SELECT typeof(" + sql + ")");
        return r.front().front();
    }

    struct Column {
        std::string name, type, notnull, dflt, pk;
        bool operator==(const Column&) const = default;
    };
    std::vector<Column> columns(const std::string& table) {
        std::vector<Column> out;
        // r[0] is the column's position and is left out, since the rows already come in column
        // order. A table that does not exist gives an empty list, not an error.
        for (auto& r : rows("PRAGMA table_info(" + table + ")"))
            out.push_back({r[1], r[2], r[3], r[4], r[5]});
        return out;
    }
    std::vector<std::string> column_names(const std::string& table) {
        std::vector<std::string> out;
        for (auto& c : columns(table)) out.push_back(c.name);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

// The tables in creation order, each with the indexes made right after it.
struct TableIndexes {
    std::string table;
    std::vector<std::pair<std::string, std::vector<std::string>>> indexes;
};

// The expected layout is written out by hand, apart from the script, so a change to the script's
// tables or indexes has to be made here too. The order matters: the first test compares it entry
// by entry with the order of creation.
const std::vector<TableIndexes>& expected_layout() {
    static const std::vector<TableIndexes> layout = {
        {"meta", {}},
        {"users", {}},
        {"products", {{"idx_products_barcode", {"barcode"}}}},
        {"shifts", {{"idx_shifts_user", {"username", "status"}}}},
        {"sales", {{"idx_sales_created", {"created_at"}}, {"idx_sales_shift", {"shift_id"}}}},
        {"expenses", {{"idx_expenses", {"created_at"}}}},
        {"suppliers", {}},
        {"supplier_payments", {{"idx_sup_pay", {"supplier_id", "created_at"}}}},
        {"receipts", {{"idx_receipts_created", {"created_at"}}}},
        {"receipt_items",
         {{"idx_receipt_items", {"receipt_id"}}, {"idx_receipt_items_prod", {"product_id"}}}},
        {"sale_items",
         {{"idx_items_sale", {"sale_id"}},
          {"idx_items_prod", {"product_id"}},
          {"idx_items_sale_name", {"sale_id", "name"}}}},
        {"stock_docs", {{"idx_stock_docs", {"created_at"}}}},
        {"stock_doc_items",
         {{"idx_stock_doc_items", {"doc_id"}}, {"idx_stock_doc_items_prod", {"product_id"}}}},
        {"audit_log", {{"idx_audit", {"created_at"}}}},
        {"customers", {{"idx_customers_phone", {"phone"}}}},
        {"customer_payments", {{"idx_cust_pay", {"customer_id", "created_at"}}}},
        {"reservations", {{"idx_reservations_prod", {"product_id", "status"}}}},
        {"shift_cash_in", {{"idx_cash_in_shift", {"shift_id"}}}},
        {"safe_moves", {{"idx_safe_created", {"created_at"}}}},
        {"wish_items", {}},
        {"gift_cards", {}},
        {"gift_card_moves",
         {{"idx_gift_moves_code", {"code"}},
          {"idx_gift_moves_shift", {"shift_id"}},
          {"idx_gift_moves_sale", {"sale_id"}}}},
    };
    return layout;
}

// Runs the script on a new database and fails the test when it does not run cleanly.
void create(MemDb& db) { ASSERT_EQ(db.exec(SCHEMA), ""); }

// Adds every missing column of the additions table, as the migration does at opening.
void add_missing(MemDb& db) {
    for (const ColumnAddition& a : COLUMN_ADDITIONS) {
        // The names are read again for each addition, so a column added a moment ago counts as
        // present. SQLite has no IF NOT EXISTS for ADD COLUMN, and adding a column twice is an
        // error.
        auto names = db.column_names(a.table);
        if (std::find(names.begin(), names.end(), a.column) != names.end()) continue;
        // SQLite puts a new column at the end of the table, so the order of the additions decides
        // the order of the migrated columns. The assertion leaves this helper only; the calling
        // test goes on.
        ASSERT_EQ(db.exec(std::string("ALTER TABLE ") + a.table + " ADD COLUMN " + a.column + " " +
                          a.declaration),
                  "")
            << a.table << "." << a.column;
    }
}

TEST(Schema, CreatesTablesAndIndexesInOrderAndIsIdempotent) {
    MemDb db;
    create(db);
    // The rowid order of sqlite_master is the order of creation. The name filter drops the indexes
    // that SQLite makes by itself for keys. The sql column is there for the later comparison,
    // where it shows a changed definition under an unchanged name.
    const std::string listing =
        "SELECT type, name, tbl_name, sql FROM sqlite_master "
        "WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid";
    const auto first = db.rows(listing);

    std::vector<std::vector<std::string>> want;
    size_t index_count = 0;
    for (const auto& t : expected_layout()) {
        want.push_back({"table", t.table, t.table});
        for (const auto& ix : t.indexes) {
            want.push_back({"index", ix.first, t.table});
            ++index_count;
        }
    }
    // These two counts check the hand-written layout itself: 22 tables and 24 indexes make 46
    // entries.
    EXPECT_EQ(want.size() - index_count, 22u);
    EXPECT_EQ(index_count, 24u);
    // Equal sizes have to be certain before the loop uses one index for both lists.
    ASSERT_EQ(first.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The fourth field, the SQL text, has no counterpart in the expected entry, so just the
        // type, name and table are compared.
        EXPECT_EQ(std::vector<std::string>(first[i].begin(), first[i].begin() + 3), want[i])
            << "entry " << i;
    }

    // Index columns, in order.
    for (const auto& t : expected_layout()) {
        for (const auto& ix : t.indexes) {
            std::vector<std::string> cols;
            for (auto& r : db.rows("PRAGMA index_info(" + ix.first + ")")) cols.push_back(r[2]);
            EXPECT_EQ(cols, ix.second) << ix.first;
        }
    }

    // A second and third run change nothing, also with rows present.
    ASSERT_EQ(db.exec("INSERT INTO meta(key, value) VALUES ('schema_version', '17')"), "");
    ASSERT_EQ(db.exec(SCHEMA), "");
    ASSERT_EQ(db.exec(SCHEMA), "");
    EXPECT_EQ(db.rows(listing), first);
    EXPECT_EQ(db.one("SELECT value FROM meta WHERE key = 'schema_version'"), "17");
}

TEST(Schema, ProductsHasTheNineteenScriptColumnsThenTheMigratedOnes) {
    MemDb db;
    create(db);
    const std::vector<std::string> script = {"id",
                                             "name",
                                             "category",
                                             "price",
                                             "cost",
                                             "stock",
                                             "min_stock",
                                             "unit",
                                             "type",
                                             "barcode",
                                             "weighed",
                                             "plu",
                                             "alt_barcodes",
                                             "wholesale_price",
                                             "discount_eligible",
                                             "bonus_eligible",
                                             "vat_eligible",
                                             "quick",
                                             "archived"};
    // The whole list is compared, so a column moved or inserted in the script fails here even when
    // no column is missing.
    EXPECT_EQ(db.column_names("products"), script);

    add_missing(db);
    // The seven migrated columns follow the nineteen of the script, which makes 26 in this order.
    std::vector<std::string> full = script;
    for (const char* c :
         {"expiry", "supplier_id", "box_qty", "box_price", "box_barcode", "wh_stock", "img"})
        full.push_back(c);
    EXPECT_EQ(db.column_names("products"), full);

    // The other tables that gain columns end with them, in the order of the additions.
    const std::map<std::string, std::vector<std::string>> tails = {
        {"sales", {"cash_part", "card_part", "gift_part", "prepaid_part", "credit_part"}},
        {"expenses", {"party", "shift_id"}},
        {"customers", {"active", "birthday", "wholesale", "credit_limit"}},
        {"receipts", {"cancelled_by", "location"}},
        {"receipt_items", {"total", "gift"}},
        {"stock_docs", {"cancelled_by", "location"}},
        {"supplier_payments", {"username", "shift_id"}},
    };
    for (const auto& [table, tail] : tails) {
        auto names = db.column_names(table);
        // Stepping back from the end by the length of the tail is valid only when the table has at
        // least that many columns, so a shorter one stops the test here.
        ASSERT_GE(names.size(), tail.size()) << table;
        EXPECT_EQ(std::vector<std::string>(names.end() - tail.size(), names.end()), tail) << table;
    }

    // A second walk over the additions finds nothing left to add.
    std::map<std::string, size_t> before;
    // Counting is enough here, because the walk can only add columns, never rename or remove them.
    for (const auto& t : expected_layout()) before[t.table] = db.columns(t.table).size();
    add_missing(db);
    for (const auto& t : expected_layout())
        EXPECT_EQ(db.columns(t.table).size(), before[t.table]) << t.table;
}

TEST(Schema, ColumnAdditionsAgreeWithTheScript) {
    // Of the 44 additions 18 are marked as absent from the script, so the other 26 have to be
    // declared in both places. A new addition changes the first number, and the second as well
    // when the script does not have it.
    ASSERT_EQ(COLUMN_ADDITIONS.size(), 44u);
    EXPECT_EQ(std::count_if(COLUMN_ADDITIONS.begin(), COLUMN_ADDITIONS.end(),
                            [](const ColumnAddition& a) { return !a.in_script; }),
              18);

    MemDb db;
    create(db);
    std::set<std::string> tables;
    for (const auto& t : expected_layout()) tables.insert(t.table);

    std::set<std::pair<std::string, std::string>> seen;
    int probe = 0;
    for (const ColumnAddition& a : COLUMN_ADDITIONS) {
        const std::string where = std::string(a.table) + "." + a.column;
        EXPECT_TRUE(tables.count(a.table)) << where;
        // emplace reports false when the pair is already in the set, which finds a column listed
        // twice for one table.
        EXPECT_TRUE(seen.emplace(a.table, a.column).second) << "twice: " << where;

        const auto cols = db.columns(a.table);
        auto it = std::find_if(cols.begin(), cols.end(),
                               [&](const MemDb::Column& c) { return c.name == a.column; });
        if (!a.in_script) {
            // A column marked this way reaches even a new database through the migration, so
            // finding it in the script means that the flag and the script disagree.
            EXPECT_EQ(it, cols.end()) << where << " must come only from the migration";
            continue;
        }
        // This has to stop the test, because the iterator is dereferenced further down.
        ASSERT_NE(it, cols.end()) << where << " missing from the script";
        // The script declares the column exactly as the addition would.
        const std::string scratch = "probe_" + std::to_string(probe++);
        // A table with this single column lets SQLite read the addition's declaration. Comparing
        // what it reports for both columns ignores spacing and still catches a different type,
        // default or NOT NULL. Each scratch table takes a new number, since they all stay in the
        // same database.
        ASSERT_EQ(db.exec("CREATE TABLE " + scratch + " (" + a.column + " " + a.declaration + ")"),
                  "");
        MemDb::Column want = db.columns(scratch).front();
        EXPECT_EQ(*it, want) << where;
    }
    // Rows 12-14 and 42-43 are groups decided by their first column.
    auto pos = [](const char* table, const char* column) {
        for (size_t i = 0; i < COLUMN_ADDITIONS.size(); ++i)
            if (std::string(COLUMN_ADDITIONS[i].table) == table &&
                std::string(COLUMN_ADDITIONS[i].column) == column)
                return static_cast<int>(i) + 1;
        return -1;
    };
    EXPECT_EQ(pos("products", "box_qty"), 12);
    EXPECT_EQ(pos("products", "box_barcode"), 14);
    // The place in the list is not the place in the table: credit_part is entry 40 and cash_part
    // entry 42, yet the sales table ends with credit_part.
    EXPECT_EQ(pos("sales", "credit_part"), 40);
    EXPECT_EQ(pos("sales", "cash_part"), 42);
    EXPECT_EQ(pos("sales", "card_part"), 43);
}

// The script must also run on a file whose tables predate every added column: its indexes
// may name only columns that every earlier form of a table had.
TEST(Schema, RunsOnTablesThatLackEveryAddedColumn) {
    // A current database supplies the column lists, so the old form is derived from the script and
    // follows its changes.
    MemDb fresh;
    create(fresh);
    std::map<std::string, std::set<std::string>> added;
    // Groups the added columns by table, for leaving them out first and for looking them up at the
    // end.
    for (const ColumnAddition& a : COLUMN_ADDITIONS) added[a.table].insert(a.column);

    MemDb old;
    for (const auto& t : expected_layout()) {
        std::string sql = "CREATE TABLE " + t.table + " (";
        bool first = true;
        for (const auto& c : fresh.columns(t.table)) {
            // The lookup creates an empty set for a table without additions. Such a table keeps
            // its columns, and the last loop has nothing to check for it.
            if (added[t.table].count(c.name)) continue;
            sql +=
                (first ? "" : ", ") + c.name + " " + c.type + (c.pk != "0" ? " PRIMARY KEY" : "");
            first = false;
        }
        ASSERT_EQ(old.exec(sql + ")"), "") << sql;
    }
    // The script leaves existing tables as they are but still creates its indexes on them. An
    // index naming an added column would fail here with an unknown column.
    ASSERT_EQ(old.exec(SCHEMA), "");
    EXPECT_EQ(old.one("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                      "AND name NOT LIKE 'sqlite_%'"),
              "24");
    // This is read before add_missing, so an index of this name could have come only from the
    // script.
    EXPECT_EQ(old.one("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_sales_customer'"), "0");
    // The script alone does not repair an old table. The missing columns arrive in this second
    // step, which can run only when the tables exist.
    add_missing(old);
    for (const auto& [table, cols] : added) {
        auto names = old.column_names(table);
        for (const auto& c : cols)
            EXPECT_NE(std::find(names.begin(), names.end(), c), names.end()) << table << "." << c;
    }
}

TEST(Schema, ForeignKeysOnlyOnLinesAndSupplierPayments) {
    MemDb db;
    create(db);
    // SQLite enforces foreign keys per connection and has them off by default. Without this line
    // the cascades below would delete nothing and the unknown supplier would be accepted.
    ASSERT_EQ(db.exec("PRAGMA foreign_keys = ON"), "");

    // table -> (column, parent table, parent column, on delete)
    std::map<std::string, std::vector<std::string>> want = {
        {"receipt_items", {"receipt_id", "receipts", "id", "CASCADE"}},
        {"stock_doc_items", {"doc_id", "stock_docs", "id", "CASCADE"}},
        {"supplier_payments", {"supplier_id", "suppliers", "id", "NO ACTION"}},
    };
    for (const auto& t : expected_layout()) {
        auto fks = db.rows("PRAGMA foreign_key_list(" + t.table + ")");
        // A table that is not in the list must have no foreign key at all, so a key added to the
        // script fails here until it is entered above.
        if (!want.count(t.table)) {
            EXPECT_TRUE(fks.empty()) << t.table;
            continue;
        }
        ASSERT_EQ(fks.size(), 1u) << t.table;
        EXPECT_EQ((std::vector<std::string>{fks[0][3], fks[0][2], fks[0][4], fks[0][6]}),
                  want[t.table])
            << t.table;
    }

    // Deleting a document removes its lines; deleting a product touches nothing else.
    ASSERT_EQ(db.exec("INSERT INTO products(id, name) VALUES ('p1', 'Su');"
                      "INSERT INTO receipts(id, created_at) VALUES ('r1', '2024-05-01T10:00:00');"
                      "INSERT INTO receipt_items(receipt_id, product_id, name, quantity) "
                      "VALUES ('r1', 'p1', 'Su', 2);"
                      "INSERT INTO stock_docs(id, kind, created_at) "
                      "VALUES ('d1', 'writeoff', '2024-05-01T10:00:00');"
                      "INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) "
                      "VALUES ('d1', 'p1', 'Su', 1, -1);"
                      "INSERT INTO sales(id, created_at, total, payment_method) "
                      "VALUES ('s1', '2024-05-01T10:00:00', 1, 'Nəğd');"
                      "INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
                      "VALUES ('s1', 'p1', 'Su', 0.5, 2);"
                      "DELETE FROM products WHERE id = 'p1';"),
              "");
    // The lines of the sale and of the receipt still name p1 although that product is gone. They
    // carry their own copy of the name, and no key ties them to products.
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM sale_items"), "1");
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM receipt_items"), "1");
    // Only the document rows are deleted here, so the empty line tables below are the work of the
    // cascade.
    ASSERT_EQ(db.exec("DELETE FROM receipts; DELETE FROM stock_docs;"), "");
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM receipt_items"), "0");
    EXPECT_EQ(db.one("SELECT COUNT(*) FROM stock_doc_items"), "0");

    // A supplier payment must name a stored supplier.
    EXPECT_NE(db.exec("INSERT INTO supplier_payments(id, supplier_id, created_at, amount) "
                      "VALUES ('x1', 'nobody', '2024-05-01T10:00:00', 5)"),
              "");
    // The same payment is accepted once its supplier exists, which shows that the missing supplier
    // was the reason for the refusal. The id x1 is free to use again because the failed insert
    // stored nothing.
    EXPECT_EQ(db.exec("INSERT INTO suppliers(id, name, created_at) "
                      "VALUES ('f1', 'Alfa', '2024-05-01T10:00:00');"
                      "INSERT INTO supplier_payments(id, supplier_id, created_at, amount) "
                      "VALUES ('x1', 'f1', '2024-05-01T10:00:00', 5)"),
              "");
}

TEST(Schema, ColumnDefaultsOfMinimalRows) {
    MemDb db;
    create(db);
    // The migrated columns are needed too, since the cases below read defaults such as those of
    // expiry, box_qty and img.
    add_missing(db);
    // Each insert names few columns, so that the rest take their defaults. With one row per table,
    // a query without a WHERE clause reads exactly that row.
    ASSERT_EQ(
        db.exec("INSERT INTO products(id, name) VALUES ('p1', 'Çörək');"
                "INSERT INTO shifts(id, username, full_name, opened_at) "
                "VALUES ('h1', 'kassir1', 'Kassir', '2024-05-01T09:00:00');"
                "INSERT INTO sales(id, created_at, total, payment_method) "
                "VALUES ('s1', '2024-05-01T10:00:00', 3, 'Kart');"
                "INSERT INTO expenses(id, created_at, category, amount) "
                "VALUES ('e1', '2024-05-01T10:00:00', 'İcarə', 100);"
                "INSERT INTO customers(id, name, created_at) "
                "VALUES ('c1', 'Əli', '2024-05-01T10:00:00');"
                "INSERT INTO reservations(id, created_at, product_id, until) "
                "VALUES ('v1', '2024-05-01T10:00:00', 'p1', '2024-05-08');"
                "INSERT INTO gift_cards(code, nominal, created_at) "
                "VALUES ('M1001234567', 100, '2024-05-01T10:00:00');"
                "INSERT INTO users(username, salt, password_hash, role, full_name) "
                "VALUES ('admin1', 'aa', 'bb', 'Admin', 'Administrator');"
                "INSERT INTO audit_log(created_at, action) VALUES ('2024-05-01T10:00:00', 'x');"
                "INSERT INTO wish_items(name, created_at, last_at) "
                "VALUES ('Ayran', '2024-05-01T10:00:00', '2024-05-01T10:00:00');"),
        "");

    struct Case {
        std::string expr, want;
    };
    // In SQLite joining text with NULL gives NULL, and so does adding NULL to a number. One
    // missing default therefore turns the whole result into "<null>" and fails the case. Columns
    // that are meant to be NULL are wrapped in IFNULL. The form of a zero tells the type: "0.0"
    // comes from a REAL value and "0" from an INTEGER one. The gift card shows 0.0 although its
    // nominal is 100, so the balance is not filled in from the nominal.
    const std::vector<Case> cases = {
        {"SELECT category || '|' || unit || '|' || type || '|' || barcode || '|' || plu "
         "FROM products",
         "Digər|ədəd|market||"},
        {"SELECT price + cost + stock + min_stock + wholesale_price + box_price + wh_stock "
         "FROM products",
         "0.0"},
        {"SELECT weighed || quick || archived || box_qty || img FROM products", "00000"},
        {"SELECT discount_eligible || bonus_eligible || vat_eligible FROM products", "111"},
        {"SELECT expiry || supplier_id || box_barcode FROM products", ""},
        {"SELECT status || '|' || opening_cash || '|' || IFNULL(closed_at, 'null') FROM shifts",
         "open|0.0|null"},
        {"SELECT status || '|' || bonus_used || '|' || credit_part || '|' || "
         "IFNULL(cash_part, 'null') FROM sales",
         "completed|0.0|0.0|null"},
        {"SELECT method || '|' || note || '|' || party || '|' || IFNULL(shift_id, 'null') "
         "FROM expenses",
         "Nəğd|||null"},
        {"SELECT phone || '|' || bonus || '|' || active || '|' || birthday || '|' || wholesale "
         "|| '|' || IFNULL(credit_limit, 'null') FROM customers",
         "|0.0|1||0|null"},
        {"SELECT qty || '|' || deposit || '|' || deposit_method || '|' || status || '|' || "
         "returned FROM reservations",
         "1.0|0.0|Nəğd|active|0.0"},
        {"SELECT balance || '|' || status || '|' || expires FROM gift_cards", "0.0|new|"},
        {"SELECT active || '|' || must_change || '|' || IFNULL(last_login, 'null') FROM users",
         "1|0|null"},
        {"SELECT id || '|' || details FROM audit_log", "1|"},
        {"SELECT times || '|' || note || '|' || by_user FROM wish_items", "1||"},
    };
    for (const auto& c : cases) EXPECT_EQ(db.one(c.expr), c.want) << c.expr;

    // Required columns refuse a missing value.
    for (const char* bad : {
             "INSERT INTO products(id) VALUES ('p2')",
             "INSERT INTO sales(id, total) VALUES ('s2', 1)",
             "INSERT INTO shifts(id, username, full_name) VALUES ('h2', 'a', 'b')",
             "INSERT INTO sale_items(product_id, name, price, quantity) VALUES ('p1','a',1,1)",
             "INSERT INTO gift_card_moves(id, code, created_at, kind) VALUES ('g', 'M1', 't', 'x')",
         })
        EXPECT_NE(db.exec(bad), "") << bad;
}

TEST(Schema, FractionalStockSurvivesIntegerDeclaredReceiptColumns) {
    MemDb db;
    create(db);
    // SQLite's column types are preferences, not limits: an INTEGER column turns a real number
    // into an integer only when nothing is lost. 2.5 and 3.75 therefore stay as they are, which
    // goods sold by weight depend on.
    ASSERT_EQ(db.exec("INSERT INTO receipts(id, created_at) VALUES ('r1', 't');"
                      "INSERT INTO receipt_items(receipt_id, name, quantity, old_stock, new_stock) "
                      "VALUES ('r1', 'Alma', 1.25, 2.5, 3.75);"),
              "");
    EXPECT_EQ(db.one("SELECT old_stock || '|' || new_stock FROM receipt_items"), "2.5|3.75");
    // The text above could also come from a value stored as text, so the storage class is checked
    // as well. The inner parentheses make the query an expression that typeof accepts.
    EXPECT_EQ(db.type_of("(SELECT new_stock FROM receipt_items)"), "real");
}

}  // namespace
}  // namespace varokan
