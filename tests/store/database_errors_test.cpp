// The database library's failures reach the user in Azerbaijani; its own English text stays
// inside the error for the log.
#include <gtest/gtest.h>

#include <functional>

#include "store/database.h"
#include "store/db_files.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::TempDir;

namespace {

// One way to fail: `what` names it in the test output, and `call` gets an open connection of its
// own to provoke the error on.
struct Failure {
    const char* what;
    std::function<void(Database&)> call;
    const char* message;        // what the user reads
    const char* library_words;  // a part of the library's own text
};

}  // namespace

TEST(DatabaseErrors, TheLibrarysTextIsKeptForTheLogAndTheUserReadsAzerbaijani) {
    TempDir dir;
    const Failure failures[] = {
        {"a name taken twice", [](Database& db) { db.run("INSERT INTO t VALUES (1)"); },
         "Məlumat bazanın qaydalarına uyğun gəlmir: dəyişiklik yazılmadı.",
         "UNIQUE constraint failed"},
        {"a table that is not there", [](Database& db) { db.query("SELECT * FROM yoxdur"); },
         "Baza əməliyyatı alınmadı.", "no such table"},
        {"too few parameters", [](Database& db) { db.run("INSERT INTO t VALUES (?)"); },
         "Baza sorğusunun parametrləri uyğun deyil.", "Incorrect number of bindings"},
        {"a closed connection",
         [](Database& db) {
             // Closed inside the call, because the loop hands every case an open connection that
             // has already run its setup.
             db.close();
             db.query("SELECT 1");
         },
         "Baza bağlıdır və ya bu yerdən istifadə oluna bilməz.", "closed database"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        Database db(dir.file("t.db"));
        // All cases share one file, so from the second pass on the table and its row are already
        // there; hence IF NOT EXISTS and OR IGNORE. The row 1 is what the first case collides
        // with.
        db.exec(
            "CREATE TABLE IF NOT EXISTS t(x INTEGER PRIMARY KEY); INSERT OR IGNORE INTO t VALUES "
            "(1)");
        try {
            f.call(db);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_STREQ(e.what(), f.message);
            EXPECT_NE(e.sqlite_text().find(f.library_words), std::string::npos) << e.sqlite_text();
        }
    }
}

TEST(DatabaseErrors, AReadOnlyConnectionRefusesWritesWithItsOwnReason) {
    TempDir dir;
    { Database(dir.file("t.db")).exec("CREATE TABLE t(x INTEGER)"); }
    // An empty refusal gives the general read-only message; any other text reaches the user word
    // for word.
    struct Case {
        std::string refusal, message;
    } cases[] = {{"", "Baza yalnız oxumaq üçün açıqdır: dəyişiklik yazılmadı."},
                 {"Baza faylı zədələndiyi üçün dəyişiklik yazılmadı: t.db",
                  "Baza faylı zədələndiyi üçün dəyişiklik yazılmadı: t.db"}};
    for (const Case& c : cases) {
        Database db(dir.file("t.db"), ReadOnly{c.refusal});
        // Reading still works on a connection that refuses writes.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t"), 0);
        // A row, the schema and a value in the file's header: each is a write of a different kind
        // and must get the same answer.
        for (const char* write :
             {"INSERT INTO t VALUES (1)", "CREATE TABLE u(y)", "PRAGMA user_version = 3"}) {
            SCOPED_TRACE(write);
            try {
                // The error has to come out of the transaction wrapper with its message unchanged.
                db.transaction([&] { db.exec(write); });
                ADD_FAILURE() << "written";
            } catch (const DbError& e) {
                EXPECT_EQ(e.what(), c.message);
                EXPECT_NE(e.sqlite_text().find("readonly"), std::string::npos) << e.sqlite_text();
            }
        }
    }
    // A read-only open must not create a missing file and then answer from an empty database.
    EXPECT_THROW(Database(dir.file("yoxdur.db"), ReadOnly{}).query("SELECT 1"), DbError);
}

TEST(DatabaseErrors, OnlyABrokenFileFailsTheCheckOtherFailuresAreThrown) {
    varokan::testing::init_store_module(true);
    TempDir dir;
    Database db(dir.file("t.db"));
    db.exec("CREATE TABLE t(x INTEGER)");
    // False is kept for a damaged file. A check that could not run throws instead, so a caller
    // cannot take a closed connection or a path that does not open for a broken database.
    EXPECT_TRUE(db_quick_check(db));
    db.close();
    EXPECT_THROW(db_quick_check(db), DbError);  // a closed connection says nothing of the file
    EXPECT_THROW(db_file_passes_check(dir.path().string()), DbError);  // a folder does not open
}
