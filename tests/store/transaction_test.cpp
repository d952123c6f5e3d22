/*
 * Checks how Database runs transactions on real SQLite files in temporary directories. Work is
 * passed to transaction() as a function: a normal return commits it and an exception undoes it,
 * and calls may be nested. Other tests cover bound parameters, the rule that a connection belongs
 * to one thread, and two processes writing to the same file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "store/database.h"
#include "store/errors.h"
#include "tests/store/process_pair.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::TempDir;

namespace {

struct Db {
    // Declared before db because the file lies in this directory: the members are built in this
    // order and destroyed in reverse, so the database closes before its directory goes.
    TempDir dir;
    Database db{dir.file("t.db")};
    Db() { db.exec("CREATE TABLE t(x INTEGER)"); }
    int64_t count() { return db.scalar("SELECT COUNT(*) FROM t").get<int64_t>(); }
};

}  // namespace

TEST(Transaction, CommitsWhenTheScopeEnds) {
    Db d;
    d.db.transaction([&] { d.db.run("INSERT INTO t VALUES (?)", {1}); });
    EXPECT_EQ(d.count(), 1);
}

TEST(Transaction, AFailingInnerScopeUndoesTheWholeOuterOperation) {
    Db d;
    EXPECT_THROW(d.db.transaction([&] {
        d.db.run("INSERT INTO t VALUES (1)");
        // The inner scope ends normally, yet its row must not survive: the outer scope throws
        // afterwards, and both rows are undone together.
        d.db.transaction([&] { d.db.run("INSERT INTO t VALUES (2)"); });
        throw std::runtime_error("stock check failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(d.count(), 0);
    EXPECT_FALSE(d.db.in_transaction());
}

TEST(Transaction, ACaughtInnerFailureUndoesOnlyItsOwnWork) {
    Db d;
    d.db.transaction([&] {
        d.db.run("INSERT INTO t VALUES (1)");
        // The exception is caught inside the outer scope, which then returns normally. Row 2 is
        // undone with the inner scope, row 1 is committed.
        try {
            d.db.transaction([&] {
                d.db.run("INSERT INTO t VALUES (2)");
                throw std::runtime_error("audit failed");
            });
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_EQ(d.count(), 1);
}

TEST(Transaction, ParametersAreNeverPartOfTheSql) {
    Db d;
    d.db.exec("CREATE TABLE names(n TEXT)");
    // The quote and bracket would end the statement if the text were pasted into the SQL; bound as
    // a value, it comes back unchanged.
    const std::string hostile = "x'); DROP TABLE t; --";
    d.db.transaction([&] { d.db.run("INSERT INTO names VALUES (?)", {hostile}); });
    EXPECT_EQ(d.db.scalar("SELECT n FROM names").get<std::string>(), hostile);
    EXPECT_EQ(d.count(), 0);  // table t still there
}

TEST(Transaction, WrongParameterCountIsAnError) {
    Db d;
    EXPECT_THROW(d.db.run("INSERT INTO t VALUES (?)", {}), DbError);
}

TEST(Transaction, ConnectionRefusesOtherThreads) {
    Db d;
    bool refused = false;
    std::thread other([&] {
        // The exception must be caught inside the thread, since one that leaves a thread function
        // ends the program.
        try {
            d.db.scalar("SELECT 1");
        } catch (const DbError&) {
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused);
}

// A transaction that reads before it writes, begun while another process holds the write
// lock, waits for that process instead of failing; what it reads includes the other's row.
TEST(Transaction, AReadThenWriteTransactionWaitsForAnotherProcesssWriteLock) {
    TempDir dir;
    const std::string path = dir.file("shared.db");
    {
        // This connection closes at the end of the block, before the two processes open their own.
        // WAL mode is stored in the file and stays on for them.
        Database db(path);
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("CREATE TABLE t(x INTEGER)");
    }
    const auto reports = varokan::testing::run_together(
        2, {nullptr, [&](int index) {
                Database db(path);
                if (index == 0) {
                    db.transaction([&] {
                        db.run("INSERT INTO t VALUES (1)");
                        std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    });
                    return std::string();
                }
                // Gives the first process time to take the write lock, which it holds for 400 ms.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                int64_t seen = -1;
                db.transaction([&] {
                    // Must see 1, not 0. In WAL mode, a read made before the other commit would
                    // leave an outdated snapshot, and the write after it would fail.
                    seen = db.scalar("SELECT COUNT(*) FROM t").get<int64_t>();
                    db.run("INSERT INTO t VALUES (?)", {seen + 1});
                });
                // The count goes back as text because the variables of another process can't be
                // read from the test.
                return std::to_string(seen);
            }});
    ASSERT_TRUE(reports[0].ok) << reports[0].text;
    ASSERT_TRUE(reports[1].ok) << reports[1].text;
    EXPECT_EQ(reports[1].text, "1");
    Database db(path);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").get<int64_t>(), 2);
}
