// The AI relay's read-only queries and the schema text: only one SELECT runs, never on a
// hidden table or a secret column, stopped after its time limit, on a connection of its own.
#include "store/ai_query.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

// The fixture opens a market store with two products and one gift card, and outcome() turns each
// query into a string, so a table of cases can compare refusal messages with plain equality. Most
// tests go through store->ai_run; some also read the schema text, call run_read_only_query on the
// database path directly, or go through call_operation to check who may ask.
class AiQuery : public StoreTest {
  protected:
    void SetUp() override {
        // The base set-up and open() come before the inserts, which need the market tables to
        // exist.
        StoreTest::SetUp();
        open("market");
        // The number of rows matters later: the query on another thread expects to count exactly
        // 2. The name 'Çörək' also serves as the probe that the schema text carries no stored
        // values.
        sql("INSERT INTO products(id, name, price, stock) VALUES ('p1', 'Çörək', 0.7, 5), "
            "('p2', 'Su', 0.5, 2)");
        // The code is the closed value here; balance and status of the same row stay readable.
        sql("INSERT INTO gift_cards(code, nominal, balance, created_at) "
            "VALUES ('GC-SECRET-1', 50, 50, '2025-01-01T10:00:00')");
    }
    // The message of the refusal `sql` meets, or "ran" when it runs.
    std::string outcome(const std::string& q) {
        // Only ValidationError becomes text. An exception of another type leaves this method and
        // fails the test, so a refusal has to be of the right type as well as the right wording.
        try {
            store->ai_run(q);
            return "ran";
        } catch (const ValidationError& e) {
            return e.what();
        }
    }
};

// The cases fix how the text is judged. Semicolons and blanks at the end are dropped, but one
// inside the query refuses it, even within a literal such as 'a;b'. Forbidden words count as whole
// words, so updated_at runs, yet 'update me' inside a literal is still refused.
TEST_F(AiQuery, OnlyOneSelectWithoutWritingWordsRuns) {
    struct Case {
        const char* sql;
        // Held as std::string so that the test against "refused" below compares text; two const
        // char* would compare addresses.
        std::string expected;
    } cases[] = {
        {"SELECT name FROM products ;; ; ", "ran"},
        {"  \n\tselect\n  NAME,\tprice\nFROM   products\nWHERE archived = 0", "ran"},
        {"WITH t AS (SELECT 1 AS x) SELECT x FROM t", "ran"},
        {"SELECT 1 AS updated_at", "ran"},  // a name that only contains a word
        {"SELECT name FROM products; \n ;", "ran"},
        {"", AI_ONLY_SELECT},
        {"  ;  ", AI_ONLY_SELECT},
        {"SELECT 1; SELECT 2", AI_ONLY_SELECT},
        {"SELECT name FROM products WHERE name = 'a;b'", AI_ONLY_SELECT},
        {"EXPLAIN SELECT 1", AI_ONLY_SELECT},
        {"-- note\nSELECT 1", AI_ONLY_SELECT},
        {"(SELECT 1)", AI_ONLY_SELECT},
        {"SELECT replace(name, 'a', 'b') FROM products", AI_FORBIDDEN},
        {"SELECT * FROM sales WHERE note = 'update me'", AI_FORBIDDEN},
        {"WITH x AS (SELECT 1) DELETE FROM products", AI_FORBIDDEN},
        {"SELECT * FROM pragma_table_info('users')", "refused"},
        {"SELECT * FROM users", AI_NOT_ALLOWED},
        {"SELECT value FROM meta", AI_NOT_ALLOWED},
        {"SELECT * FROM sqlite_sequence", AI_NOT_ALLOWED},
        {"SELECT name FROM sqlite_master", AI_NOT_ALLOWED},
        {"SELECT name FROM products WHERE id IN (SELECT username FROM users)", AI_NOT_ALLOWED},
        {"SELECT code FROM gift_cards", AI_NOT_ALLOWED},
        {"SELECT * FROM gift_cards", AI_NOT_ALLOWED},
        {"SELECT balance FROM gift_cards WHERE code LIKE 'GC%'", AI_NOT_ALLOWED},
        {"SELECT code FROM gift_card_moves", AI_NOT_ALLOWED},
        {"SELECT balance, status FROM gift_cards", "ran"},
        {"SELECT load_extension('x')", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::string got = outcome(c.sql);
        // "refused" is a marker, not a message: the query must end in a ValidationError, but its
        // wording is left open.
        if (c.expected == "refused")
            EXPECT_NE(got, "ran");  // the library itself has no such thing for the query
        else
            EXPECT_EQ(got, c.expected);
    }
    // A missing table carries the library's own text, naming it.
    EXPECT_NE(outcome("SELECT * FROM nowhere_table").find("nowhere_table"), std::string::npos);
    // Called directly because outcome() takes a std::string, which cannot be built from a null
    // pointer.
    EXPECT_THROW(store->ai_run(nullptr), ValidationError);
}

// Tables the schema text leaves out are closed to queries too, and a restaurant's PINs.
TEST_F(AiQuery, HiddenTablesAndSecretColumnsAreClosed) {
    // These tables are created after the store was opened, so the closing has to work for tables
    // that were not there at that moment.
    sql("CREATE TABLE rs_staff_sessions (token_hash TEXT, staff_id TEXT)");
    sql("CREATE TABLE rs_staff (id TEXT, name TEXT, pin_salt TEXT, pin_hash TEXT)");
    sql("CREATE TABLE api_tokens (v TEXT)");
    sql("INSERT INTO rs_staff VALUES ('s1', 'Aysel', 'salt', 'hash')");
    // One closed column refuses the whole query instead of blanking that column: name with
    // pin_salt fails although name alone is readable. The star fails for the same reason, since it
    // expands to all four columns.
    for (const char* q : {"SELECT * FROM rs_staff_sessions", "SELECT v FROM api_tokens",
                          "SELECT pin_hash FROM rs_staff", "SELECT name, pin_salt FROM rs_staff",
                          "SELECT * FROM rs_staff"})
        EXPECT_EQ(outcome(q), AI_NOT_ALLOWED) << q;
    const Record r = store->ai_run("SELECT id, name FROM rs_staff");
    // A row is an array of values in the order of the selected columns, without their names.
    EXPECT_EQ(r["rows"], Record::parse(R"([["s1","Aysel"]])"));
    const std::string schema = store->ai_schema();
    // The line breaks on both sides make this match a complete line, so an extra or missing column
    // would fail it.
    EXPECT_NE(schema.find("\nrs_staff(id TEXT, name TEXT, pin_salt TEXT, pin_hash TEXT)\n"),
              std::string::npos);  // described, only its values are closed
    EXPECT_EQ(schema.find("rs_staff_sessions("), std::string::npos);
    EXPECT_EQ(schema.find("api_tokens("), std::string::npos);
}

TEST_F(AiQuery, RowsAreBoundedAndValuesKeepTheirKinds) {
    // The recursion starts at 1 and adds one while i is below the number put in for %d, so 3 gives
    // the rows 1, 2 and 3.
    const std::string thousand =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
        "SELECT i FROM n";
    auto rows_of = [&](int count, int64_t max_rows) {
        // The query is under a hundred characters plus the number, so it fits; a longer text would
        // be cut by snprintf and become a different query.
        char q[256];
        std::snprintf(q, sizeof q, thousand.c_str(), count);
        return store->ai_run(q, max_rows);
    };
    // The cases walk the edges of the row limit. Exactly 1000 rows under a limit of 1000 leave
    // nothing over, while 1001 do. A limit of 0 returns no rows but still reports that there are
    // some, -4 acts like 0, and 1 << 30 is brought down to AI_MAX_ROWS.
    struct Case {
        int count;
        int64_t max_rows;
        size_t rows;
        // True when the query had at least one row beyond those returned.
        bool more;
    } cases[] = {{1000, 1000, 1000, false}, {1001, 1000, 1000, true}, {5, 0, 0, true},
                 {3, -4, 0, true}, {AI_MAX_ROWS + 10, 1 << 30, AI_MAX_ROWS, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.max_rows));
        const Record r = rows_of(c.count, c.max_rows);
        EXPECT_EQ(r["rows"].size(), c.rows);
        EXPECT_EQ(r["more"], c.more);
    }
    const Record v = store->ai_run("SELECT 5 AS a, 2.5 AS b, NULL AS c, 'Çörək' AS d, x'00ff' AS e");
    EXPECT_EQ(v["cols"], Record::parse(R"(["a","b","c","d","e"])"));
    // Integer, real, null and text arrive as such; a blob arrives as text in SQL's hexadecimal
    // notation, so the two bytes 00 ff become x'00ff'.
    EXPECT_EQ(v["rows"], Record::parse(R"([[5, 2.5, null, "Çörək", "x'00ff'"]])"));
    EXPECT_EQ(v["more"], false);
}

// An endless query is stopped; the store's own connection never carried the guard.
TEST_F(AiQuery, AnEndlessQueryIsStoppedAndTheStoreGoesOn) {
    // With no WHERE the recursion has no end, and count(*) gives its single row only after the
    // last input row. The row limit of 10 therefore cannot stop this query; only the time limit
    // can.
    const std::string endless =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";
    const auto start = std::chrono::steady_clock::now();
    // Caught by hand, since EXPECT_THROW would check the type but not the message.
    try {
        run_read_only_query(store->db_path(), endless, 10, std::chrono::milliseconds(300));
        FAIL() << "ran";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), AI_TOO_LONG);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound proves that the query was given its full 300 ms; the upper one leaves room
    // for a slow machine while still catching a query that is not stopped.
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::seconds(5));
    // The store writes and reads its hidden tables as before.
    store->set_meta("ai_probe", "1");
    // meta and users are both closed to queries, so reaching them here shows that the store's own
    // connection has no such limits.
    EXPECT_EQ(store->get_meta("ai_probe"), "1");
    EXPECT_GE(count("users"), 1);
    // A query on another thread reads what the store committed.
    Record seen;
    // The thread is joined at once, so `seen` is completely written before it is read below.
    std::thread([&] { seen = run_read_only_query(store->db_path(), "SELECT count(*) FROM products"); })
        .join();
    EXPECT_EQ(seen["rows"][0][0], 2);
}

TEST_F(AiQuery, TheSchemaNamesTablesAndTypesButNoValues) {
    // Column b has no declared type, and the schema must then show the bare name.
    sql("CREATE TABLE Zeta (a INTEGER, b)");
    sql("CREATE TABLE shop_secret_keys (k TEXT)");
    const std::string schema = store->ai_schema();
    EXPECT_TRUE(schema.starts_with("Proqram: Varokan Market. Verilənlər bazası: SQLite.\n"));
    EXPECT_NE(schema.find("\nZeta(a INTEGER, b)\n"), std::string::npos);
    // The order is by character code, where 'Z' (90) comes before 'c' (99).
    EXPECT_LT(schema.find("\nZeta("), schema.find("\ncustomers("));  // capitals sort first
    // The leading line break ties a name to the start of a table's line; shop_secret_keys has
    // none, so it may not appear anywhere in the text.
    for (const char* hidden : {"\nmeta(", "\nusers(", "\nsqlite_sequence(", "shop_secret_keys"})
        EXPECT_EQ(schema.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(schema.find("\nproducts("), std::string::npos);
    EXPECT_EQ(schema.find("Çörək"), std::string::npos);  // names only, never values
    // The last table's closing bracket, one empty line, then the notes.
    EXPECT_NE(schema.find(")\n\nQeydlər (mənalar):\n- sales:"), std::string::npos);
    EXPECT_TRUE(schema.ends_with(AI_HINTS));
    EXPECT_NE(schema.back(), '\n');
    // The kind "market" is shown as Market, while a kind without a title of its own, like "yeni",
    // is shown as it was passed.
    EXPECT_TRUE(ai_schema_text(store->conn(), "yeni").starts_with("Proqram: Varokan yeni. "));
}

// From another computer the question path is the reports' and the maker's debt notice an
// administrator's.
TEST_F(AiQuery, OtherComputersNeedTheReportsOrTheAdministrator) {
    struct Case {
        const char* name;
        Record args;
    } cases[] = {{"ai_run", Record::array({"SELECT 1"})},
                 {"ai_schema", Record::array()},
                 {"ai_local", Record::array({"bu gün satış"})},
                 {"vr_debt", Record::array()}};
    // The three calls share the same arguments, so the caller is all that decides: the default one
    // and a cashier without the flag are refused, and the administrator passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(call_operation(*store, Caller{}, c.name, c.args, nullptr), PermissionError);
        EXPECT_THROW(call_operation(*store, Caller{"kassir1", false}, c.name, c.args, nullptr),
                     PermissionError);
        EXPECT_NO_THROW(call_operation(*store, Caller{"admin1", true}, c.name, c.args, nullptr));
    }
    // Passing the permission check is not enough; the rows must come back through the dispatcher
    // too.
    const Record r = call_operation(*store, Caller{"admin1", true}, "ai_run", cases[0].args, nullptr);
    EXPECT_EQ(r["rows"], Record::parse("[[1]]"));
}

}  // namespace
}  // namespace varokan::testing
