// Tests of store/backups: backup file names, the daily and forced copy, retention in a
// folder shared by every edition, the picture copies, the recovery note, the extra
// folder setting and the one-time encryption of old copies.
#include "store/backups.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/db_files.h"
#include "store/meta_table.h"
#include "store/store_opening.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace varokan::testing {
namespace {

// Checks backup naming, copying, pruning, picture copies, the recovery note and encryption by
// planting files under known names, running one operation and comparing what the folder then
// holds. The fixture fixes the clock, so the file names and the pruning cut-off can be written out
// as constants. Opening a store already makes the day's copy and writes the recovery note, so
// tests plant their files after open(), or use a separate folder, when that would disturb the
// result. Calls through DataStoreInternals and StoreOpening reach single steps without a whole
// opening or backup.
void write_file(const fs::path& p, const std::string& content = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// Gives empty text for a file that cannot be opened, so a comparison with expected non-empty
// content also fails when the file is missing.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lists one level, subfolders included. The error_code forms keep a missing folder from throwing;
// it gives an empty set.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// A small plain SQLite file, made without the database key.
void write_plain_db(const fs::path& p) {
    fs::create_directories(p.parent_path());
    Database db(p.string());
    db.exec("CREATE TABLE t(x); INSERT INTO t VALUES (1)");
}

// Unlike RestoreTest, SetUp leaves the store closed, so a test can choose the edition or prepare
// the disk first. The one-digit hour, minute and second show that names pad them: 09-05-03.
class BackupTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 12, 16, 9, 5, 3));
    }
    fs::path backups() const { return dir.path() / "backups"; }
};

// ---- names ----

TEST_F(BackupTest, NameCarriesLabelShopWordDateAndTime) {
    struct Case {
        const char* mode;
        const char* business;
        bool force;
        const char* expected;
    };
    // Characters unfit for a file name are dropped, not replaced, and the ends are trimmed:
    // "..\../etc" loses its two slashes and becomes "....etc". A name with nothing left, such as "
    // *?* \" ", falls back to "Varokan" like an empty one. The restoran and geyim labels add a
    // word, while market adds none; a forced copy adds the time.
    const Case cases[] = {
        {"market", "", false, "Baza Varokan 16.12.2026.db"},
        {"market", " *?* \" ", false, "Baza Varokan 16.12.2026.db"},
        {"market", "  Lale: Market ", false, "Baza Lale Market 16.12.2026.db"},
        {"market", "Lale/Market", false, "Baza LaleMarket 16.12.2026.db"},
        {"market", "..\\../etc", false, "Baza ....etc 16.12.2026.db"},
        {"market", "..", false, "Baza .. 16.12.2026.db"},
        {"market", "Lalə\tBazar\n", false, "Baza LaləBazar 16.12.2026.db"},
        {"market", "Lale", true, "Baza Lale 16.12.2026 09-05-03.db"},
        {"restoran", "Lale", false, "Baza Restoran Lale 16.12.2026.db"},
        {"geyim", "Lale", true, "Baza Ravaz Lale 16.12.2026 09-05-03.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " / " + c.business);
        // The store is opened again only when the edition changes; the shop name is rewritten for
        // each case, so nothing carries over from the row before.
        if (!store || store->mode() != c.mode) open(c.mode);
        write_meta(store->conn(), "business_name", c.business);
        const std::string name =
            DataStoreInternals::backup_name(*store, "2026-12-16T09:05:03", c.force);
        EXPECT_EQ(name, c.expected);
        // Whatever the shop is called, the name stays one file inside the folder.
        EXPECT_EQ(fs::path(name).filename().string(), name);
        // A separator left in the name would move the parent to another folder. The ".." case
        // passes because the dots are just part of a longer name.
        EXPECT_EQ((backups() / name).parent_path(), backups());
    }
}

TEST_F(BackupTest, NameRefusesTextThatIsNoDateTime) {
    open();
    EXPECT_EQ(DataStoreInternals::backup_name(*store, "2026-12-16", false),
              "Baza Varokan 16.12.2026.db");
    // A date alone is enough for a daily name, but it must have the full yyyy-mm-dd form:
    // "2026-12-1" is one digit short.
    for (const char* bad : {"", "16.12.2026", "2026-12-1", "2026/12/16T09:05:03"})
        EXPECT_THROW(DataStoreInternals::backup_name(*store, bad, false), std::invalid_argument)
            << bad;
    // A forced name also needs the time, so the date accepted above is refused here.
    EXPECT_THROW(DataStoreInternals::backup_name(*store, "2026-12-16", true),
                 std::invalid_argument);
}

// ---- the daily and forced copy ----

TEST_F(BackupTest, OpeningMakesTheDayCopyOnce) {
    open();
    const fs::path day_copy = backups() / "Baza Varokan 16.12.2026.db";
    ASSERT_TRUE(fs::exists(day_copy));
    EXPECT_FALSE(db_is_plain(day_copy.string()));
    // The marker text replaces the copy's contents; if the reopening or backup(false) wrote the
    // day's copy again, "morning" would be gone. backup(false) still returns the path of the
    // existing copy.
    write_file(day_copy, "morning");
    reopen();
    EXPECT_EQ(store->backup(false), day_copy.string());
    EXPECT_EQ(read_file(day_copy), "morning");
}

TEST_F(BackupTest, ForcedCopyIsAWholeNewDatabase) {
    open();
    write_meta(store->conn(), "business_name", "Lalə");
    const std::string path = store->backup(true);
    EXPECT_EQ(fs::path(path), backups() / "Baza Lalə 16.12.2026 09-05-03.db");
    auto copy = db_connect(path);
    EXPECT_EQ(text_of(copy->scalar("SELECT value FROM meta WHERE key = 'business_name'")), "Lalə");
    for (const std::string& name : names_in(backups()))
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

TEST_F(BackupTest, MissingFolderIsCreated) {
    open();
    // Removed after open(), because the opening has already made both the folder and the day's
    // copy.
    fs::remove_all(backups());
    EXPECT_EQ(fs::path(store->backup(false)), backups() / "Baza Varokan 16.12.2026.db");
    EXPECT_TRUE(fs::is_regular_file(backups() / "Baza Varokan 16.12.2026.db"));
}

TEST_F(BackupTest, FailedCopyLeavesNoDayCopy) {
    open();
    const fs::path day_copy = backups() / "Baza Varokan 16.12.2026.db";
    // With the day's copy still there, backup(false) would return it and not try to write.
    fs::remove(day_copy);
    // A folder that no file can be written into (not even by the superuser) makes the copy
    // fail.
    fs::remove_all(backups());
    fs::create_directory_symlink("/proc/self", backups());
    EXPECT_ANY_THROW(store->backup(false));
    EXPECT_FALSE(fs::exists(day_copy));
    // fs::remove deletes the link itself, not what it points to. The retry must then succeed, so a
    // failed attempt may not count as the day's copy.
    fs::remove(backups());
    EXPECT_EQ(fs::path(store->backup(false)), day_copy);
    EXPECT_TRUE(fs::is_regular_file(day_copy));
}

TEST_F(BackupTest, OnlyANewCopyPrunesAndCopiesPictures) {
    open();
    const fs::path old_copy = backups() / "Baza Varokan 01.12.2026.db";
    // Planted after open(), whose own new copy could otherwise have pruned it. At 15 days old it
    // is past the limit, so its survival after backup(false) shows that no pruning ran.
    write_file(old_copy);
    write_file(dir.path() / "images" / "p1.jpg", "jpeg");
    store->backup(false);  // the day's copy exists already
    EXPECT_TRUE(fs::exists(old_copy));
    EXPECT_FALSE(fs::exists(backups() / "images"));
    store->backup(true);
    EXPECT_FALSE(fs::exists(old_copy));
    EXPECT_EQ(read_file(backups() / "images" / "p1.jpg"), "jpeg");
}

// ---- retention ----

// One folder shared by every edition; the files each edition's pruning must delete
// on 16.12.2026 with the standard seven days.
TEST_F(BackupTest, PruneDeletesOnlyTheEditionsOwnOldCopies) {
    // The cut-off is 16.12 minus 7 days, 09.12, and a copy goes only if its date is earlier: 08.12
    // is deleted even with a time of 17-20-35, and 09.12 stays. Names without a valid date stay,
    // and so does the zedeli_ copy, however old its date.
    const std::set<std::string> files = {
        "Baza Lale 01.12.2026.db",
        "Baza Lale 08.12.2026 17-20-35.db",
        "Baza Lale 09.12.2026.db",  // exactly at the cut-off
        "Baza Lale 15.12.2026.db",
        "Baza Lale 17.12.2026.db",  // after today
        "Baza Lale 31.02.2026.db",  // no calendar date
        "Baza Lale 1.12.2026.db",   // not the date form
        "Baza Lale 01.12.2026.db.bak",
        "Baza Restoran Lale 01.12.2026.db",
        "Baza Ravaz Lale 01.12.2026 10-00-00.db",
        "Baza.db",
        "varokan_market_20261101.db",
        "varokan_market.db",
        "varokan_restoran_20261101.db",
        "zedeli_market_20200101_000000.db",
        "setupdan_evvel_x.db",
    };
    const std::map<std::string, std::set<std::string>> deleted = {
        {"market",
         {"Baza Lale 01.12.2026.db", "Baza Lale 08.12.2026 17-20-35.db",
          "varokan_market_20261101.db"}},
        {"restoran", {"Baza Restoran Lale 01.12.2026.db", "varokan_restoran_20261101.db"}},
        {"geyim", {"Baza Ravaz Lale 01.12.2026 10-00-00.db"}},
        {"telefon", {}},
    };
    const fs::path shared = dir.path() / "shared";
    for (const auto& [mode, gone] : deleted) {
        SCOPED_TRACE(mode);
        // The folder is rebuilt for each edition, so files deleted by one cannot hide a wrong
        // deletion by the next.
        fs::remove_all(shared);
        // These files are all written just now, so the deletions expected below can come only from
        // the dates in the names.
        for (const std::string& f : files) write_file(shared / f);
        open(mode);
        DataStoreInternals::prune_backups(*store, shared.string(), 7);
        std::set<std::string> expected;
        for (const std::string& f : files)
            if (!gone.count(f)) expected.insert(f);
        EXPECT_EQ(names_in(shared), expected);
    }
}

TEST_F(BackupTest, PruneKeepsCopiesOfTheLastDays) {
    open();
    const fs::path shared = dir.path() / "shared";
    for (const char* f :
         {"Baza Lale 14.12.2026.db", "Baza Lale 15.12.2026.db", "Baza Lale 16.12.2026.db"})
        write_file(shared / f);
    // Keeping one day puts the cut-off at 15.12, so yesterday's and today's copies stay and 14.12
    // goes.
    DataStoreInternals::prune_backups(*store, shared.string(), 1);
    EXPECT_EQ(names_in(shared),
              (std::set<std::string>{"Baza Lale 15.12.2026.db", "Baza Lale 16.12.2026.db"}));
    // A folder that does not exist must be passed over without an exception.
    DataStoreInternals::prune_backups(*store, (dir.path() / "no such folder").string(), 7);
}

TEST_F(BackupTest, PruneKeepsTheFiveNewestSafetyCopies) {
    open();
    const fs::path shared = dir.path() / "shared";
    // Names in one order, modification times in another: age decides, not the name.
    const char* by_age[] = {
        "yenilemeden_evvel_market_v16_20261216_101010.db",  // oldest
        "berpadan_evvel_restoran_20250101_000000.db",
        "idxaldan_evvel_market_20261201_000000.db",
        "berpadan_evvel_market_20200101_000000.db",
        "idxaldan_evvel_geyim_20261215_000000.db",
        "yenilemeden_evvel_aptek_v3_20190101_000000.db",
        "berpadan_evvel_telefon_20261216_000000.db",  // newest
    };
    // The times run from 100 to 94 hours ago in the order of by_age.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(100);
    for (int i = 0; i < 7; ++i) {
        write_file(shared / by_age[i]);
        fs::last_write_time(shared / by_age[i], base + std::chrono::hours(i));
    }
    for (int i = 0; i < 10; ++i)
        write_file(shared / ("zedeli_market_" + std::to_string(i) + ".db"));

    DataStoreInternals::prune_backups(*store, shared.string(), 7);
    // Five of the seven safety copies and the ten zedeli_ files make 15. The limit of five is
    // shared by the three name prefixes and by the editions: a market store removes by_age[1], a
    // restoran file. The zedeli_ files neither count towards the limit nor get deleted.
    std::set<std::string> left = names_in(shared);
    EXPECT_EQ(left.size(), 15u);
    EXPECT_FALSE(left.count(by_age[0]));
    EXPECT_FALSE(left.count(by_age[1]));
    for (int i = 2; i < 7; ++i) EXPECT_TRUE(left.count(by_age[i])) << by_age[i];

    DataStoreInternals::prune_backups(*store, shared.string(), 7);  // five left: nothing more goes
    EXPECT_EQ(names_in(shared).size(), 15u);
}

// ---- editions of a shared folder, and the newest sound copy ----

TEST(BackupBelongs, EachCopyIsOfferedToItsOwnEdition) {
    // A "Baza <shop>" name without an edition word belongs to market alone, whereas a name that
    // fits no known pattern is offered to all five editions. A zedeli_ name that does not fully
    // match is offered to none.
    const struct {
        const char* name;
        std::set<std::string> modes;  // the editions it belongs to
    } cases[] = {
        {"Baza Ravaz Lale 16.12.2026.db", {"geyim"}},
        {"Baza Lale 16.12.2026.db", {"market"}},
        {"Baza Restoran Lale 16.12.2026 14-35-07.db", {"restoran"}},
        {"berpadan_evvel_restoran_20261216_101010.db", {"restoran"}},
        {"yenilemeden_evvel_market_v16_20261216_101010.db", {"market"}},
        {"zedeli_telefon_20261216_101010.db", {"telefon"}},
        {"varokan_aptek.db", {"aptek"}},
        {"zedeli_market.db", {}},  // no underscore after the mode word
        {"setupdan_evvel_x.db", {"market", "restoran", "geyim", "aptek", "telefon"}},
        {"Baza.db", {"market", "restoran", "geyim", "aptek", "telefon"}},
        {"kopya.db", {"market", "restoran", "geyim", "aptek", "telefon"}},
    };
    for (const auto& c : cases) {
        std::set<std::string> got;
        for (const char* mode : {"market", "restoran", "geyim", "aptek", "telefon"})
            if (_backup_belongs(c.name, mode)) got.insert(mode);
        EXPECT_EQ(got, c.modes) << c.name;
    }
}

TEST_F(BackupTest, TheNewestSoundCopyOfTheEditionIsFound) {
    EXPECT_EQ(newest_sound_backup({backups().string()}, "market"), std::nullopt);  // no folder
    open("market");
    // Closed before its file is copied below, so the copies are taken from a database this store
    // no longer writes to.
    store->close();
    const fs::path extra = dir.path() / "usb";
    const auto hours_ago = [](int h) {
        return fs::file_time_type::clock::now() - std::chrono::hours(h);
    };
    // Four files are younger than the answer, and each is ruled out for a reason of its own; the
    // 60-hour file is sound but older. A search that skips one of the checks would therefore
    // return the wrong path.
    const struct {
        fs::path path;
        bool sound;
        int age_hours;
    } files[] = {
        {backups() / "Baza Varokan 10.12.2026.db", true, 50},           // the answer
        {backups() / "Baza Varokan 11.12.2026.db", false, 40},          // not a database
        {backups() / "zedeli_market_20261212_000000.db", true, 30},     // a damaged file's copy
        {backups() / "Baza Restoran Varokan 13.12.2026.db", true, 20},  // another edition
        {extra / "kopya.txt", true, 10},                                // not a ".db" file
        {extra / "Baza Varokan 09.12.2026.db", true, 60},  // older, in the extra folder
    };
    for (const auto& f : files) {
        fs::create_directories(f.path.parent_path());
        if (f.sound)
            fs::copy_file(db_file("market"), f.path, fs::copy_options::overwrite_existing);
        else
            write_file(f.path, std::string(4096, 'x'));
        fs::last_write_time(f.path, hours_ago(f.age_hours));
    }
    // This copy is sound and has the latest date in its name, yet at 90 hours it must lose to the
    // 50-hour one: the modification time decides, not the name.
    for (const auto& e : fs::directory_iterator(backups()))  // the opening's own copy is oldest
        if (e.path().filename() == "Baza Varokan 16.12.2026.db")
            fs::last_write_time(e.path(), hours_ago(90));
    // The empty folder name at the end must be tolerated.
    auto found = newest_sound_backup({backups().string(), extra.string(), ""}, "market");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, files[0].path.string());
    EXPECT_EQ(newest_sound_backup({backups().string()}, "aptek"), std::nullopt);
}

// ---- picture copies ----

TEST_F(BackupTest, ImageSyncCopiesNewRemovesGoneAndSkipsUnchanged) {
    const fs::path src = dir.path() / "images", dst = dir.path() / "b" / "c" / "images";
    write_file(src / "a.jpg", "A");
    write_file(src / "b.jpg", "B");
    // The match on ".jpg" is case-sensitive both ways: C.JPG is not copied, and D.JPG is not
    // removed although the source lacks it. notes.txt stays for the same reason.
    write_file(src / "C.JPG", "C");
    write_file(dst / "gone.jpg", "G");
    write_file(dst / "D.JPG", "D");
    write_file(dst / "notes.txt", "N");
    sync_images(src.string(), dst.string());
    EXPECT_EQ(names_in(dst), (std::set<std::string>{"a.jpg", "b.jpg", "D.JPG", "notes.txt"}));
    // The copy takes over the source's time, which is what later runs compare to decide whether a
    // picture has changed.
    EXPECT_EQ(fs::last_write_time(dst / "a.jpg"), fs::last_write_time(src / "a.jpg"));

    // A copy at most one second older counts as unchanged; two seconds older is copied.
    const auto src_time = fs::last_write_time(src / "a.jpg");
    write_file(dst / "a.jpg", "old");
    fs::last_write_time(dst / "a.jpg", src_time - std::chrono::seconds(1));
    sync_images(src.string(), dst.string());
    EXPECT_EQ(read_file(dst / "a.jpg"), "old");
    fs::last_write_time(dst / "a.jpg", src_time - std::chrono::seconds(2));
    sync_images(src.string(), dst.string());
    EXPECT_EQ(read_file(dst / "a.jpg"), "A");
}

TEST_F(BackupTest, ImageSyncWithoutPicturesFolderTouchesNothing) {
    const fs::path dst = dir.path() / "copies";
    sync_images((dir.path() / "images").string(), dst.string());
    EXPECT_FALSE(fs::exists(dst));
    // A missing pictures folder must not be taken for one whose pictures were all deleted, or the
    // existing copies would be wiped.
    write_file(dst / "a.jpg");
    sync_images((dir.path() / "images").string(), dst.string());
    EXPECT_TRUE(fs::exists(dst / "a.jpg"));
}

// ---- recovery note ----

TEST_F(BackupTest, RecoveryNoteReadsMergesAndKeepsLetters) {
    const fs::path note = dir.path() / "vr_berpa_market.json";
    EXPECT_EQ(recovery_note("market"), Record::object());
    EXPECT_FALSE(fs::exists(note));

    // With nullopt for the folder, the note goes into the test's own folder; passing that folder
    // explicitly further down reaches the same file.
    Record first = recovery_note("market", std::nullopt, {{"shop", "Lalə"}, {"opened", "a"}});
    EXPECT_EQ(first, (Record{{"shop", "Lalə"}, {"opened", "a"}}));
    EXPECT_NE(read_file(note).find("Lalə"), std::string::npos);

    // New keys are laid over the stored ones: "opened" is replaced and "shop" is kept.
    Record merged = recovery_note("market", dir.path().string(), {{"opened", "b"}});
    EXPECT_EQ(merged, (Record{{"shop", "Lalə"}, {"opened", "b"}}));
    EXPECT_EQ(recovery_note("market", dir.path().string()), merged);
    EXPECT_EQ(recovery_note("restoran"), Record::object());
}

TEST_F(BackupTest, RecoveryNoteToleratesBadFilesAndFolders) {
    const fs::path note = dir.path() / "vr_berpa_market.json";
    for (const char* bad : {"{not json", "[1, 2]", "\"text\"", "\xff\xfe"}) {
        write_file(note, bad);
        EXPECT_EQ(recovery_note("market"), Record::object()) << bad;
    }
    // The last bad content is still on disk here, so writing must replace an unreadable note
    // instead of failing on it.
    EXPECT_EQ(recovery_note("market", std::nullopt, {{"shop", "X"}}), (Record{{"shop", "X"}}));
    EXPECT_EQ(recovery_note("market"), (Record{{"shop", "X"}}));

    const std::string missing = (dir.path() / "no" / "folder").string();
    // The merged record comes back even though there is nowhere to save it, and the missing folder
    // is not created.
    EXPECT_EQ(recovery_note("market", missing, {{"shop", "Y"}}), (Record{{"shop", "Y"}}));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(BackupTest, OpeningRecordsTheShopInTheNote) {
    open();
    write_meta(store->conn(), "business_name", "Lale");
    write_meta(store->conn(), "backup_extra_dir", "  /media/usb  ");
    EXPECT_EQ(store->extra_backup_dir(), "/media/usb");
    // The note is written during opening, so values set after the first open() reach it only now.
    reopen();
    Record note = recovery_note("market");
    EXPECT_EQ(note["shop"], "Lale");
    EXPECT_EQ(note["extra_dir"], "/media/usb");
    EXPECT_EQ(note["opened"], "2026-12-16T09:05:03");
}

TEST_F(BackupTest, ExtraDirIsEmptyWhenUnset) {
    open();
    EXPECT_EQ(store->extra_backup_dir(), "");
    write_meta(store->conn(), "backup_extra_dir", " \t ");
    EXPECT_EQ(store->extra_backup_dir(), "");
}

// ---- one-time encryption of old copies ----

TEST_F(BackupTest, OldPlainCopiesAreEncryptedOnce) {
    open();
    const fs::path extra = dir.path() / "usb";
    const fs::path own = backups() / "Baza Lale 01.12.2026.db", far = extra / "kopya.db",
                   far_copy = extra / "Baza Lale 02.12.2026.db";
    write_plain_db(own);
    write_plain_db(far);
    write_plain_db(far_copy);
    // The SQLite header makes this file look like a plain database, but the rest cannot be read as
    // one. The length is given because the header's sixteenth byte is a zero, where a C string
    // would end. It is picked up despite its name, unlike kopya.db: in the store's own folder the
    // name does not matter.
    write_file(backups() / "broken.db", std::string(SQLITE_MAGIC, 16) + "garbage");
    write_meta(store->conn(), "backup_extra_dir", extra.string());
    // Set back to "0" so that the pass runs, whatever the opening recorded.
    write_meta(store->conn(), "backups_encrypted", "0");

    StoreOpening(*store).encrypt_old_backups();
    EXPECT_FALSE(db_is_plain(own.string()));
    EXPECT_FALSE(db_is_plain(far_copy.string()));
    EXPECT_TRUE(db_is_plain(far.string()));  // no name of this program's copies
    // Reads the row back through the keyed connection, so the contents must have survived the
    // encryption.
    EXPECT_EQ(text_of(db_connect(own.string())->scalar("SELECT x FROM t")), "1");
    EXPECT_TRUE(fs::exists(backups() / "broken.db"));
    // The broken file is still plain: the pass runs again at the next opening.
    EXPECT_EQ(store->get_meta("backups_encrypted"), "0");
    fs::remove(backups() / "broken.db");
    StoreOpening(*store).encrypt_old_backups();
    EXPECT_EQ(store->get_meta("backups_encrypted"), "1");

    // With the flag at "1" the pass does nothing, so a plain file added afterwards stays plain.
    const fs::path later = backups() / "later.db";
    write_plain_db(later);
    StoreOpening(*store).encrypt_old_backups();
    EXPECT_TRUE(db_is_plain(later.string()));
}

TEST_F(BackupTest, PlainInstallationLeavesCopiesPlain) {
    // Switched before open(), so that the store's files are made without encryption from the
    // start.
    init_store_module(false);
    open();
    const fs::path old_copy = backups() / "Baza Lale 01.12.2026.db";
    write_plain_db(old_copy);
    StoreOpening(*store).encrypt_old_backups();
    EXPECT_TRUE(db_is_plain(old_copy.string()));
    // The flag stays unset, not "1": skipping the pass must not be recorded as having finished it.
    EXPECT_TRUE(store->get_meta("backups_encrypted").is_null());
    EXPECT_TRUE(db_is_plain(store->backup(true)));
}

}  // namespace
}  // namespace varokan::testing
