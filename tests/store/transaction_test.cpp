#include <gtest/gtest.h>

#include "store/database.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::TempDir;

namespace {

struct Db {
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
        try {
            d.db.scalar("SELECT 1");
        } catch (const DbError&) {
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused);
}
