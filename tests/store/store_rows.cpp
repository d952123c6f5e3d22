/*
 * Gives tests a way around the store's own rules: rows are written and read by plain SQL on the
 * store's connection, so a test can set up states and check results independently of the methods
 * it examines. The row builders merge their defaults with the caller's columns and go through
 * insert_row and run_sql. Such writes do not refresh the product list held by the store; a test
 * that needs it calls reload_products afterwards. Further helpers damage a closed file or catch
 * the text of a refusal.
 */
#include "tests/store/store_rows.h"

#include <gtest/gtest.h>

#include <fstream>

#include "store/db_files.h"
#include "store/errors.h"

namespace varokan::testing {

namespace {

// `base` with the columns of `more` added or put in place of its own.
Record with_columns(Record base, const Record& more) {
    // A null in `more` replaces the default as well, so {"phone", nullptr} stores NULL instead of
    // falling back to the usual number.
    for (const auto& item : more.items()) base[item.key()] = item.value();
    return base;
}

}  // namespace

void run_sql(DataStore& store, const std::string& statement, const Params& params) {
    store.conn().transaction([&] { store.conn().run(statement, params); });
}

// The text is pasted into the statement, so values belong in `params`: "receipts WHERE id = ?"
// with {"r1"}.
int64_t count_rows(DataStore& store, const std::string& table_and_condition, const Params& params) {
    return store.conn()
        .scalar("SELECT COUNT(*) FROM " + table_and_condition, params)
        .get<int64_t>();
}

Texts audit_details(DataStore& store, const std::string& action) {
    Texts out;
    for (const Record& d : store.conn().column(
             "SELECT details FROM audit_log WHERE action = ? ORDER BY id", {action}))
        out.push_back(d.get<std::string>());
    return out;
}

// Columns {"id", "c1"} and {"name", "Alfa"} give "(id, name) VALUES (?, ?)" with the values bound
// in the same order. At least one column is needed, since empty lists are no valid SQL.
void insert_row(DataStore& store, const std::string& table, const Record& columns) {
    std::string names, marks;
    Params values;
    for (const auto& item : columns.items()) {
        names += (names.empty() ? "" : ", ") + item.key();
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(item.value());
    }
    run_sql(store, "INSERT INTO " + table + "(" + names + ") VALUES (" + marks + ")", values);
}

void insert_customer(DataStore& store, const std::string& id, const std::string& name,
                     const Record& more) {
    insert_row(store, "customers",
               with_columns({{"id", id},
                             {"name", name},
                             {"phone", "0501234567"},
                             {"created_at", "2025-01-01T10:00:00"}},
                            more));
}

void insert_shift(DataStore& store, const std::string& id, const Record& more) {
    insert_row(store, "shifts",
               with_columns({{"id", id},
                             {"username", "kassir1"},
                             {"full_name", "Kassir Bir"},
                             {"opened_at", "2025-03-01T08:00:00"}},
                            more));
}

void insert_gift_card(DataStore& store, const std::string& code, double nominal, double balance,
                      const Record& more) {
    insert_row(store, "gift_cards",
               with_columns({{"code", code},
                             {"nominal", nominal},
                             {"balance", balance},
                             {"status", "sold"},
                             {"created_at", "2025-01-01T10:00:00"}},
                            more));
}

void set_stock(DataStore& store, const std::string& id, double stock) {
    run_sql(store, "UPDATE products SET stock = ? WHERE id = ?", {stock, id});
}

std::string add_product_with(DataStore& store, const Record& product, const Record& columns) {
    // The store chooses the id, so the extra columns can be written only after the product has
    // been added.
    const std::string id = store.add_product(product);
    std::string assignments;
    Params values;
    for (const auto& item : columns.items()) {
        assignments += (assignments.empty() ? "" : ", ") + item.key() + " = ?";
        values.push_back(item.value());
    }
    // The id goes in last because its placeholder, in WHERE, follows those of the assignments.
    values.push_back(id);
    run_sql(store, "UPDATE products SET " + assignments + " WHERE id = ?", values);
    store.reload_products();
    return id;
}

double stock_of(DataStore& store, const std::string& product_id) {
    return number_of(store.conn().scalar("SELECT stock FROM products WHERE id = ?", {product_id}));
}

double bonus_of(DataStore& store, const std::string& customer_id) {
    return number_of(
        store.conn().scalar("SELECT bonus FROM customers WHERE id = ?", {customer_id}));
}

Record gift_card_state(DataStore& store, const std::string& code) {
    return store.conn().query_one("SELECT balance, status FROM gift_cards WHERE code = ?", {code});
}

double safe_balance_now(DataStore& store) { return store.safe_balance(nullptr).get<double>(); }

void damage_pages(const std::string& path, const Texts& names) {
    int64_t page_size = 0;
    // Root pages are looked up while the file is still whole, and the block closes the connection
    // before the bytes are overwritten.
    std::vector<int64_t> pages;
    {
        auto db = db_connect_read_only(path);
        page_size = db->scalar("PRAGMA page_size").get<int64_t>();
        for (const std::string& name : names)
            pages.push_back(db->scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})
                                .get<int64_t>());
    }
    // Opening for both reading and writing keeps the existing content; output alone would cut the
    // file to nothing.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    for (int64_t page : pages) {
        // SQLite numbers pages from 1, so page 3 of a file with 4096-byte pages starts at byte
        // 8192.
        f.seekp((page - 1) * page_size);
        f << std::string(64, '\x5a');
    }
    ASSERT_TRUE(f.good());
}

// Other exceptions are not caught and reach the test framework, which fails the test. ADD_FAILURE
// is used because FAIL returns without a value and cannot stand in a function returning a string.
std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const ValidationError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no refusal";
    return "";
}

std::string refusal_or(const std::function<void()>& call, const std::string& accepted) {
    try {
        call();
    } catch (const ValidationError& e) {
        return e.what();
    }
    return accepted;
}

void expect_refused(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        // This records a failure without throwing, so the handler below does not see it.
        ADD_FAILURE() << "accepted, expected: " << message;
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// Ordering by rowid makes two pictures of unchanged tables compare equal. It also requires each
// table to have a rowid, so one declared WITHOUT ROWID would make the query fail.
Record all_rows(DataStore& store) {
    Record out = Record::object();
    for (const Record& table :
         store.conn().column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        out[table.get<std::string>()] =
            store.conn().query("SELECT * FROM \"" + table.get<std::string>() + "\" ORDER BY rowid");
    return out;
}

}  // namespace varokan::testing
