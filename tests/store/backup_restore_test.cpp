// Tests of store/backup_restore: a copy's summary, read without changing anything, and a
// restore that saves the current database first and never leaves it half replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/backups.h"
#include "store/clock.h"
#include "store/db_files.h"
#include "store/meta_table.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace varokan::testing {
namespace {

// Runs backup_summary, backup_info and restore_backup against real database files and checks both
// the returned values and what is left on disk. SetUp fixes the clock before it opens the store,
// so the safety copy of a restore has the predictable name held in `safety`: 16.12.2026 17:20:35
// becomes 20261216_172035. make_db builds databases with a schema the test chooses, while
// copy_database copies the open store. Rows added before and after such a copy tell which database
// ended up in place.
class RestoreTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 12, 16, 17, 20, 35));
        open();
    }
    fs::path backups() const { return dir.path() / "backups"; }
    // A database with the given creation script, keyed as the store's files are.
    std::string make_db(const std::string& name, const std::string& script) {
        const std::string path = dir.file(name);
        db_create_new(path);
        db_connect(path)->exec(script);
        return path;
    }
    const fs::path safety = backups() / "berpadan_evvel_market_20261216_172035.db";
};

TEST_F(RestoreTest, SummaryReadsShopCountsAndLastSale) {
    // There is no customers table here and meta is empty; the summary must fill in 0 and empty
    // text instead of rejecting the file.
    const std::string bare = make_db(
        "bare.db", "CREATE TABLE products(id); CREATE TABLE sales(created_at); CREATE TABLE meta(key, value)");
    EXPECT_EQ(backup_summary(bare), (Record{{"business", ""}, {"products", 0}, {"sales", 0},
                                            {"last_sale", ""}, {"customers", 0}}));
    // business_name is present but NULL, which must read as empty text. last_sale is the later of
    // the two created_at values.
    const std::string full = make_db(
        "full.db",
        "CREATE TABLE products(id); CREATE TABLE sales(created_at); CREATE TABLE meta(key, value);"
        "CREATE TABLE customers(id); INSERT INTO meta VALUES ('business_name', NULL);"
        "INSERT INTO products VALUES (1), (2); INSERT INTO customers VALUES (1);"
        "INSERT INTO sales VALUES ('2026-12-01T10:00:00'), ('2026-12-15T09:00:00')");
    EXPECT_EQ(backup_summary(full), (Record{{"business", ""}, {"products", 2}, {"sales", 2},
                                            {"last_sale", "2026-12-15T09:00:00"}, {"customers", 1}}));
    write_meta(store->conn(), "business_name", "Lalə");
    EXPECT_EQ(store->backup_info(db_file())["business"], "Lalə");  // the open file itself
}

TEST_F(RestoreTest, FilesThatAreNoCopyGiveNothingAndAreNotCreatedOrChanged) {
    std::ofstream(dir.file("text.db")) << "hello";
    const std::string no_meta = make_db("no_meta.db", "CREATE TABLE products(id); CREATE TABLE sales(x)");
    const std::string empty = make_db("empty.db", "");
    const std::string size_before = std::to_string(fs::file_size(no_meta));
    for (const std::string& path : {dir.file("text.db"), no_meta, empty, dir.file("missing.db"),
                                    dir.path().string()})
        EXPECT_TRUE(backup_summary(path).is_null()) << path;
    // SQLite creates a missing file when it opens one with its default flags, so a summary opened
    // that way would leave a new database behind.
    EXPECT_FALSE(fs::exists(dir.file("missing.db")));
    EXPECT_EQ(std::to_string(fs::file_size(no_meta)), size_before);
}

TEST_F(RestoreTest, RefusalsComeBeforeAnythingIsWritten) {
    std::ofstream(dir.file("text.db")) << "hello";
    const std::string no_meta = make_db("no_meta.db", "CREATE TABLE products(id); CREATE TABLE sales(x)");
    // The second spelling of the current database keeps a "." in its path, so comparing the path
    // texts alone would miss it. text.db cannot be read as a database, whereas no_meta opens but
    // lacks the meta table, hence the two messages.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {"", "Fayl tapılmadı"},
        {dir.file("missing.db"), "Fayl tapılmadı"},
        {dir.path().string(), "Fayl tapılmadı"},
        {db_file(), "Bu, elə indiki bazanın özüdür"},
        {(dir.path() / "." / "varokan_market.db").string(), "Bu, elə indiki bazanın özüdür"},
        {dir.file("text.db"), "Bu fayl Varokan bazası deyil (oxunmadı)"},
        {no_meta, "Bu fayl Varokan bazası deyil"},
    };
    for (const auto& c : cases) EXPECT_EQ(store->restore_backup(c.path), c.message) << c.path;
    EXPECT_TRUE(audit_details("Nüsxədən bərpa").empty());
    EXPECT_FALSE(fs::exists(safety));
}

TEST_F(RestoreTest, ARestorePutsTheCopyInPlaceAfterASafetyCopy) {
    sql("INSERT INTO sales(id, created_at, total) VALUES ('old', '2026-12-01T10:00:00', 1)");
    const std::string chosen = dir.file("chosen.db");
    copy_database(store->conn(), chosen);
    // Added after the copy, so 'newer' must be in the safety copy and gone from the restored
    // database, while 'old' must survive the restore.
    sql("INSERT INTO sales(id, created_at, total) VALUES ('newer', '2026-12-16T10:00:00', 2)");
    // Aged by five hours so that the check below can tell the copy's own time from the time of the
    // restore. The value is read back because the file system may round it.
    fs::last_write_time(chosen, fs::file_time_type::clock::now() - std::chrono::hours(5));
    const auto chosen_time = fs::last_write_time(chosen);

    EXPECT_EQ(store->restore_backup(chosen), std::nullopt);
    // The store is let go before its files are inspected, and open() comes after the time check,
    // since an opening may write to the database and change its time.
    store.reset();
    EXPECT_FALSE(fs::exists(db_file() + "-wal"));
    EXPECT_FALSE(fs::exists(db_file() + ".berpa_tmp"));
    EXPECT_EQ(fs::last_write_time(db_file()), chosen_time);
    auto saved = db_connect(safety.string());
    EXPECT_EQ(saved->scalar("SELECT COUNT(*) FROM sales WHERE id = 'newer'"), 1);
    // The audit row is in the safety copy but not in the restored database, whose contents come
    // from chosen.db.
    EXPECT_EQ(saved->scalar("SELECT details FROM audit_log WHERE action = 'Nüsxədən bərpa'"),
              "chosen.db");
    open();
    EXPECT_EQ(count("sales WHERE id = 'newer'"), 0);
    EXPECT_EQ(count("sales WHERE id = 'old'"), 1);
    EXPECT_EQ(count("audit_log WHERE action = 'Nüsxədən bərpa'"), 0);
}

TEST_F(RestoreTest, ARestoreThatFailsHalfWayLeavesTheDatabaseWholeAndOpen) {
    sql("INSERT INTO sales(id, created_at, total) VALUES ('mine', '2026-12-16T10:00:00', 3)");
    const std::string chosen = dir.file("chosen.db");
    copy_database(store->conn(), chosen);
    // A folder in the way of the temporary copy makes the copy fail.
    fs::create_directories(db_file() + ".berpa_tmp/blocker");
    const auto failed = store->restore_backup(chosen);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("Köçürmə alınmadı: ")) << *failed;
    EXPECT_TRUE(failed->ends_with("\nİndiki baza burada saxlanıb: " + safety.string())) << *failed;
    EXPECT_EQ(count("sales WHERE id = 'mine'"), 1);  // the store still works on it
    sql("INSERT INTO sales(id, created_at, total) VALUES ('after', '2026-12-16T11:00:00', 4)");
    reopen();
    EXPECT_EQ(count("sales WHERE id IN ('mine', 'after')"), 2);
}

TEST_F(RestoreTest, TheBackgroundCopyStandsAsideWhileTheFileIsReplaced) {
    const fs::path extra = dir.path() / "extra";
    write_meta(store->conn(), "backup_extra_dir", extra.string());
    {
        // The lock is held to the end of the inner block. Meanwhile the call must return nullopt,
        // which differs from a failed copy; once the lock is released, the same call copies the
        // file.
        std::lock_guard<std::timed_mutex> held(database_file_lock());
        EXPECT_EQ(copy_to_extra_folder_in_background("market", db_file()), std::nullopt);
    }
    const auto done = copy_to_extra_folder_in_background("market", db_file());
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->first) << done->second;
    EXPECT_EQ(fs::path(done->second), extra / "Baza Varokan 16.12.2026.db");
}

}  // namespace
}  // namespace varokan::testing
