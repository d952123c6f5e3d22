// Tests of store/recovery: telling that an edition's database vanished, finding its copies
// here, in the extra folder and on the media mounted now, and installing one.
#include "store/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/backups.h"
#include "store/clock.h"
#include "store/db_files.h"
#include "store/meta_table.h"
#include "tests/store/backup_places.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace varokan::testing {
namespace {

class RecoveryTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 12, 16, 9, 30, 5));
    }
    fs::path backups() const { return dir.path() / "backups"; }
    // A copy of the open store with `sales` sales, the last at `last`, under `path`.
    void copy_with_sales(const fs::path& path, int sales, const std::string& last = "") {
        sql("DELETE FROM sales");
        for (int i = 0; i < sales; ++i)
            sql("INSERT INTO sales(id, created_at, total) VALUES (?, ?, 1)",
                {"s" + std::to_string(i), i + 1 == sales ? last : std::string("2026-01-01T10:00:00")});
        fs::create_directories(path.parent_path());
        copy_database(store->conn(), path.string());
    }
    void set_mtime(const fs::path& p, int seconds_ago) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(seconds_ago));
    }
    std::vector<std::string> names(const std::vector<RecoveryCandidate>& found) {
        std::vector<std::string> out;
        for (const auto& c : found) out.push_back(fs::path(c.path).filename().string() + "@" + c.where);
        return out;
    }
    FakeVolumes volumes{dir.path() / "sys"};
};

TEST_F(RecoveryTest, ACleanComputerNeedsNoRecoveryAndTheOpeningWritesTheNote) {
    EXPECT_TRUE(recovery_candidates("market").empty());
    EXPECT_EQ(db_needs_recovery("market"), std::nullopt);
    open();
    const Record note = recovery_note("market");
    EXPECT_EQ(note["opened"], "2026-12-16T09:30:05");
    EXPECT_EQ(note["shop"], "");
    EXPECT_EQ(note["extra_dir"], "");
    EXPECT_EQ(db_needs_recovery("market"), std::nullopt);  // the file is there
}

TEST_F(RecoveryTest, AVanishedDatabaseIsNoticedByItsNoteOrItsCopies) {
    open();
    store->close();
    store.reset();
    fs::remove(db_file());
    EXPECT_EQ(db_needs_recovery("market"), std::string(RECOVERY_REASON));
    // The legacy common file is taken over by the opening: nothing to recover.
    std::ofstream(dir.path() / "varokan.db") << "x";
    EXPECT_EQ(db_needs_recovery("market"), std::nullopt);
    fs::remove(dir.path() / "varokan.db");
    // Without a note only a copy of this edition tells.
    fs::remove(dir.path() / "vr_berpa_market.json");
    fs::rename(backups() / "Baza Varokan 16.12.2026.db", backups() / "Baza Restoran X 16.12.2026.db");
    EXPECT_EQ(db_needs_recovery("market"), std::nullopt);
    fs::rename(backups() / "Baza Restoran X 16.12.2026.db", backups() / "Baza X 16.12.2026.db");
    EXPECT_EQ(db_needs_recovery("market"), std::string(RECOVERY_REASON));
    // A note whose fields are both empty and no copy: nothing.
    fs::remove(backups() / "Baza X 16.12.2026.db");
    recovery_note("market", std::nullopt, Record{{"opened", ""}, {"shop", ""}});
    EXPECT_EQ(db_needs_recovery("market"), std::nullopt);
}

TEST_F(RecoveryTest, CandidatesAreThisEditionsReadableCopiesNewestSaleFirst) {
    open();
    fs::remove_all(backups());
    copy_with_sales(backups() / "Baza A 10.12.2026.db", 2, "2026-12-10T18:00:00");
    copy_with_sales(backups() / "Baza B 11.12.2026.db", 1, "2026-12-11T09:00:00");
    copy_with_sales(backups() / "kopya.db", 1, "2026-12-11T09:00:00");
    copy_with_sales(backups() / "Baza C 12.12.2026.db", 0);
    copy_with_sales(backups() / "Baza Restoran D 12.12.2026.db", 3, "2026-12-15T09:00:00");
    std::ofstream(backups() / "junk.db") << "not a database";
    set_mtime(backups() / "Baza B 11.12.2026.db", 100);
    set_mtime(backups() / "kopya.db", 50);  // same last sale as B, newer file
    set_mtime(backups() / "Baza C 12.12.2026.db", 10);
    const auto found = recovery_candidates("market");
    EXPECT_EQ(names(found), (std::vector<std::string>{
                                "kopya.db@Bu kompüter", "Baza B 11.12.2026.db@Bu kompüter",
                                "Baza A 10.12.2026.db@Bu kompüter", "Baza C 12.12.2026.db@Bu kompüter"}));
    EXPECT_EQ(found[2].info["sales"], 2);
    EXPECT_EQ(found[3].info["last_sale"], "");
    EXPECT_GT(found[0].mtime, found[1].mtime);
}

TEST_F(RecoveryTest, TheExtraFolderAndEachMountedMediumAreSearched) {
    open();
    const fs::path stick = dir.path() / "sys" / "media" / "ali" / "STICK";
    const fs::path disk = dir.path() / "sys" / "mnt" / "disk2";
    volumes.mount(stick);
    volumes.mount(disk);
    copy_with_sales(stick / "Varokan_nusxe" / "Baza S 15.12.2026.db", 1, "2026-12-15T10:00:00");
    copy_with_sales(disk / "Varokan_nusxe" / "Baza T 14.12.2026.db", 1, "2026-12-14T10:00:00");
    // The extra folder is the stick's folder, written with a final separator: listed once.
    recovery_note("market", std::nullopt, Record{{"extra_dir", " " + (stick / "Varokan_nusxe").string() + "/ "}});
    const auto places = recovery_places("market");
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1].where, "Əlavə qovluq");
    EXPECT_EQ(places[2].where, "Disk disk2");
    EXPECT_EQ(names(recovery_candidates("market")),
              (std::vector<std::string>{"Baza S 15.12.2026.db@Əlavə qovluq",
                                        "Baza T 14.12.2026.db@Disk disk2",
                                        "Baza Varokan 16.12.2026.db@Bu kompüter"}));
    // The extra folder set to the backups folder lists its copies twice; set to the data
    // folder, the edition's own database file there is never offered.
    recovery_note("market", std::nullopt, Record{{"extra_dir", dir.path().string()}});
    for (const auto& c : recovery_candidates("market"))
        EXPECT_NE(fs::path(c.path).filename(), "varokan_market.db");
    recovery_note("market", std::nullopt, Record{{"extra_dir", backups().string()}});
    EXPECT_EQ(recovery_candidates("market").size(), 4u);
}

TEST_F(RecoveryTest, InstallingMovesTheOldFileAsideWithItsLogAndPutsTheCopyInPlace) {
    open();
    sql("INSERT INTO sales(id, created_at, total) VALUES ('kept', '2026-12-15T10:00:00', 7)");
    const fs::path copy = dir.path() / "chosen.db";
    copy_database(store->conn(), copy.string());
    store->close();
    store.reset();
    std::ofstream(db_file()) << "damaged bytes";
    std::ofstream(db_file() + "-wal") << "log";
    std::ofstream(db_file() + "-shm") << "shm";
    EXPECT_EQ(recovery_install("market", copy.string()), std::nullopt);
    const fs::path aside = backups() / "zedeli_market_20261216_093005.db";
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(aside.string() + "-wal"));  // its latest changes are kept
    EXPECT_FALSE(fs::exists(db_file() + "-wal"));
    EXPECT_FALSE(fs::exists(db_file() + "-shm"));
    EXPECT_FALSE(fs::exists(db_file() + ".berpa_tmp"));
    // A second install in the same second keeps the first file set aside.
    EXPECT_EQ(recovery_install("market", copy.string()), std::nullopt);
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(backups() / "zedeli_market_20261216_093005_2.db"));
    open();
    EXPECT_EQ(count("sales WHERE id = 'kept'"), 1);
}

TEST_F(RecoveryTest, InstallingNothingOrAMissingCopyLeavesTheDatabasePlaceEmpty) {
    std::ofstream(db_file() + "-journal") << "j";
    EXPECT_EQ(recovery_install("market", std::nullopt), std::nullopt);
    EXPECT_FALSE(fs::exists(db_file() + "-journal"));
    EXPECT_TRUE(fs::is_directory(backups()));
    open();
    store->close();
    store.reset();
    const auto failed = recovery_install("market", (dir.path() / "gone.db").string());
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("Fayl köçürülmədi: ")) << *failed;
    EXPECT_FALSE(fs::exists(db_file()));
    EXPECT_TRUE(fs::exists(backups() / "zedeli_market_20261216_093005.db"));
}

}  // namespace
}  // namespace varokan::testing
