// Tests of store/extra_backup: the copy to the extra folder or a removable medium, and the
// one-time encryption of old plain copies there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/backups.h"
#include "store/clock.h"
#include "store/db_files.h"
#include "store/meta_table.h"
#include "store/store_opening.h"
#include "tests/store/backup_places.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace varokan::testing {
namespace {

// Gives each test an open store with a business name, a fixed time and a pretend system folder. A
// test picks the extra folder with choose and puts the stick in with volumes.mount. Until then the
// stick's path counts as absent.
class ExtraCopyTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 12, 16, 17, 20, 35));
        open();
        // The name becomes part of the copy's file name, as in "Baza Lale 16.12.2026.db", so the
        // expected names below depend on it.
        write_meta(store->conn(), "business_name", "Lale");
    }
    void choose(const fs::path& folder) {
        write_meta(store->conn(), "backup_extra_dir", folder.string());
    }
    std::vector<std::string> names_in(const fs::path& folder) {
        std::vector<std::string> names;
        // Directory iteration has no fixed order, hence the sort before names are compared.
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    void plain_db(const fs::path& p) {
        fs::create_directories(p.parent_path());
        // The temporary Database closes at the end of the statement, so the file is complete and
        // released before a test goes on. It is opened with no key, which leaves it plain.
        Database(p.string()).exec("CREATE TABLE t(x)");
    }
    FakeVolumes volumes{dir.path() / "sys"};
    const fs::path stick = dir.path() / "sys" / "media" / "ali" / "STICK";
};

TEST_F(ExtraCopyTest, QuietAnswersWriteNothing) {
    EXPECT_EQ(store->copy_backup_extra(), (OkText{false, "Əlavə nüsxə qovluğu seçilməyib"}));
    const fs::path on_stick = stick / "Varokan_nusxe";
    choose(on_stick);  // the stick is not plugged in: its mount folder lies on the system disk
    EXPECT_EQ(store->copy_backup_extra(),
              (OkText{false, on_stick.string() + " tapılmadı (fləşka taxılmayıb?)"}));
    // A refused copy must not create the mount folder, or later copies would land on the system
    // disk while seeming to be on the stick.
    EXPECT_FALSE(fs::exists(stick));
    const fs::path nowhere = dir.path() / "no" / "such" / "Varokan_nusxe";
    choose(nowhere);
    EXPECT_EQ(store->copy_backup_extra(),
              (OkText{false, nowhere.string() + " tapılmadı (fləşka taxılmayıb?)"}));
    // A folder kept from a Windows computer is no folder here: nothing is made where the
    // program happens to run.
    write_meta(store->conn(), "backup_extra_dir", "E:\\Varokan_nusxe");
    EXPECT_EQ(store->copy_backup_extra(),
              (OkText{false, "E:\\Varokan_nusxe tapılmadı (fləşka taxılmayıb?)"}));
    EXPECT_FALSE(fs::exists("E:\\Varokan_nusxe"));
    // The time of the last copy is recorded only after a success, so these refusals leave it
    // unset.
    EXPECT_TRUE(store->get_meta("backup_extra_last").is_null());
}

TEST_F(ExtraCopyTest, ACopyOnAMountedStickIsMadeOncePerDayAndRemembered) {
    volumes.mount(stick);
    const fs::path folder = stick / "Varokan_nusxe";
    choose(folder);
    EXPECT_EQ(store->copy_backup_extra(), (OkText{true, (folder / "Baza Lale 16.12.2026.db").string()}));
    // This sale is added after the first copy. Finding it in the file below proves that the second
    // copy of the day replaced the first one's content and did not merely keep the file.
    sql("INSERT INTO sales(id, created_at, total) VALUES ('later', '2026-12-16T18:00:00', 5)");
    set_fake_now(local_time(2026, 12, 16, 18, 0, 1));
    EXPECT_TRUE(store->copy_backup_extra().first);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"Baza Lale 16.12.2026.db"}));
    EXPECT_EQ(db_connect((folder / "Baza Lale 16.12.2026.db").string())
                  ->scalar("SELECT COUNT(*) FROM sales WHERE id = 'later'"),
              1);
    EXPECT_EQ(store->get_meta("backup_extra_last"), "2026-12-16T18:00:01");
    EXPECT_EQ(recovery_note("market")["extra_dir"], folder.string());
}

TEST_F(ExtraCopyTest, AGivenBackupKeepsItsNameAndTimeAndThirtyDaysStay) {
    const fs::path folder = dir.path() / "cloud" / "Varokan_nusxe";
    choose(folder);
    const std::string forced = store->backup(true);
    // Moving the time two hours back makes it differ from the moment of copying, so the comparison
    // below fails if the copy gets a fresh time.
    fs::last_write_time(forced, fs::file_time_type::clock::now() - std::chrono::hours(2));
    std::ofstream(folder.parent_path() / "keep") << "";  // the parent folder exists
    fs::create_directories(folder);
    // This file and the next are written moments apart, so their file times cannot tell them
    // apart. Only the date in the name can make one stay and the other go.
    std::ofstream(folder / "Baza Lale 20.11.2026.db") << "x";  // 26 days old: stays
    std::ofstream(folder / "Baza Lale 10.11.2026.db") << "x";  // 36 days old: goes
    const OkText done = store->copy_backup_extra(forced);
    // The name carries the time 17-20-35 because the given backup has it. A copy made without a
    // given backup is named by the day alone.
    EXPECT_EQ(done, (OkText{true, (folder / "Baza Lale 16.12.2026 17-20-35.db").string()}));
    EXPECT_EQ(fs::last_write_time(done.second), fs::last_write_time(forced));
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"Baza Lale 16.12.2026 17-20-35.db",
                                                          "Baza Lale 20.11.2026.db"}));
}

TEST_F(ExtraCopyTest, EncryptionTakesOnlyThisProgramsCopiesThereAndEndsWhenNoneIsPlain) {
    volumes.mount(stick);
    const fs::path folder = stick / "Varokan_nusxe";
    choose(folder);
    const fs::path ours = folder / "Baza Lale 01.12.2026.db", theirs = folder / "other_app.db";
    plain_db(ours);
    plain_db(theirs);
    plain_db(dir.path() / "backups" / "Baza Lale 02.12.2026.db");
    // The 16 header bytes make the file look like a plain database, but the rest cannot be opened,
    // so encrypting it fails. The length is passed because the SQLite header ends in a zero byte.
    std::ofstream(dir.path() / "backups" / "broken.db") << std::string(SQLITE_MAGIC, 16) + "garbage";
    // "0" means that plain copies may remain, and the pass sets "1" once it finishes with none
    // left or out of reach.
    write_meta(store->conn(), "backups_encrypted", "0");
    StoreOpening(*store).encrypt_old_backups();
    EXPECT_FALSE(db_is_plain(ours.string()));
    EXPECT_TRUE(db_is_plain(theirs.string()));  // another program's database stays as it is
    EXPECT_FALSE(db_is_plain((dir.path() / "backups" / "Baza Lale 02.12.2026.db").string()));
    // A plain file that failed keeps the pass for the next opening.
    EXPECT_EQ(store->get_meta("backups_encrypted"), "0");
    fs::remove(dir.path() / "backups" / "broken.db");
    // So does a stick that is out.
    plain_db(folder / "Baza Lale 03.12.2026.db");
    // OTHER was not mounted, so the pass cannot look there. With broken.db gone, the unreachable
    // folder is the only thing that holds the mark at "0".
    choose(dir.path() / "sys" / "media" / "ali" / "OTHER" / "Varokan_nusxe");
    StoreOpening(*store).encrypt_old_backups();
    EXPECT_EQ(store->get_meta("backups_encrypted"), "0");
    // STICK is still mounted, so the pass now reaches the copy of 3 December, encrypts it and can
    // close the work.
    choose(folder);
    StoreOpening(*store).encrypt_old_backups();
    EXPECT_FALSE(db_is_plain((folder / "Baza Lale 03.12.2026.db").string()));
    EXPECT_EQ(store->get_meta("backups_encrypted"), "1");
}

}  // namespace
}  // namespace varokan::testing
