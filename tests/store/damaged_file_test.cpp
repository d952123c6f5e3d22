// Database files that are really damaged: a store's own file with bytes overwritten in a
// table page and an index page, a cut-off file and a file of random bytes. The store writes
// nothing to them, keeps their bytes, sets a copy aside and says what to restore.
#include "store/damaged_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "store/clock.h"
#include "store/db_files.h"
#include "store/digest.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace fs = std::filesystem;
using namespace varokan;
using namespace varokan::testing;

namespace {

const char* const ASIDE_NAME = "zedeli_market_20250301_123015.db";  // the fixture's time

std::string digest_of(const std::string& path) { return sha256_hex(read_file_bytes(path)); }

// Every file under `folder` that holds data, as paths relative to it. Reading a file in
// write-ahead mode makes the library's lock file ("-shm") and an empty log beside it;
// those hold nothing and are left out.
std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name.ends_with("-shm") ||
            (name.ends_with("-wal") && e.file_size() == 0))
            continue;
        names.insert(fs::relative(e.path(), folder).string());
    }
    return names;
}

// Writes `bytes` over the start of page `page` (counted from 1) of the file at `path`.
void overwrite_page(const std::string& path, int64_t page, int64_t page_size,
                    const std::string& bytes) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((page - 1) * page_size);
    f << bytes;
}

// The page of the file whose damage leaves the list of tables unreadable: the products
// table's long text runs on from the first page into a page of its own, found by trying
// each page in turn; 0 when there is none.
int64_t schema_text_page(const std::string& path, int64_t page_size) {
    const std::string whole = read_file_bytes(path);
    const int64_t pages = static_cast<int64_t>(whole.size()) / page_size;
    for (int64_t page = 2; page <= pages; ++page) {
        const std::string kept = whole.substr((page - 1) * page_size, page_size);
        overwrite_page(path, page, page_size, kept.substr(0, 100) + std::string(64, '\x5a'));
        bool unreadable = false;
        try {
            db_connect_read_only(path)->scalar("SELECT COUNT(*) FROM sqlite_master");
        } catch (const DbError& e) {
            unreadable = e.sqlite_text().find("malformed database schema") != std::string::npos;
        }
        overwrite_page(path, page, page_size, kept);
        if (unreadable) return page;
    }
    return 0;
}

// A market store with goods and three sales, closed; `damage()` then overwrites bytes of
// the page of the sales table and of the page of its date index, pages in the middle of the
// file, so that it still opens but fails the integrity check.
class DamagedFile : public BreadAndWaterTest {
  protected:
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        for (int i = 0; i < 3; ++i) sell();
        page_size = store->conn().scalar("PRAGMA page_size").get<int64_t>();
        store->close();
        store.reset();
    }
    Record sell() {
        const Record line = {
            {"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}};
        return store->add_sale(Record::array({line}), 0.7, "Nəğd", "Kassir Bir", "kassir1");
    }
    void damage() { damage_pages(db_file(), {"sales", "idx_sales_created"}); }
    std::string aside() const { return dir.file(ASIDE_NAME); }

    int64_t page_size = 0;
};

TEST_F(DamagedFile, OpensForReadingOnlyAndKeepsEveryByte) {
    damage();
    const std::string before = digest_of(db_file());
    ASSERT_FALSE(db_file_passes_check(db_file()));

    open("market");
    EXPECT_FALSE(store->db_ok());
    // What the damaged pages do not hold still reads: the goods and the settings.
    EXPECT_EQ(store->products()->size(), 2u);
    EXPECT_EQ(text_of(store->get_meta("schema_version")), "17");
    EXPECT_THROW(store->query_sales(), DbError);  // the sales page itself does not read
    store->close();

    EXPECT_EQ(digest_of(db_file()), before);
    ASSERT_TRUE(fs::exists(aside()));
    EXPECT_EQ(digest_of(aside()), before);
}

TEST_F(DamagedFile, TheMessageNamesTheFileItsCopyAndTheNewestSoundBackup) {
    damage();
    const fs::path backups = dir.path() / "backups";
    const std::string daily = (backups / "Baza Varokan 01.03.2025.db").string();
    ASSERT_TRUE(fs::exists(daily));  // the fixture's opening made it
    // Newer files that are no sound copy of this edition are passed over.
    fs::copy_file(db_file(), backups / "Baza Varokan 02.03.2025.db");       // a damaged copy
    fs::copy_file(daily, backups / "Baza Restoran Varokan 02.03.2025.db");  // another edition
    fs::copy_file(daily, backups / "zedeli_market_20250302_090000.db");     // a set-aside file
    fs::last_write_time(daily, fs::file_time_type::clock::now() - std::chrono::hours(24));

    open("market");
    const std::string notice = store->damage_notice();
    EXPECT_EQ(notice.rfind("Baza faylı zədələnib: " + db_file() + "\n\n", 0), 0u) << notice;
    EXPECT_NE(notice.find("Proqram bu fayla heç nə yazmır"), std::string::npos);
    EXPECT_NE(notice.find("Faylın surəti: " + aside()), std::string::npos) << notice;
    EXPECT_NE(notice.find("Ən yeni sağlam ehtiyat nüsxə: " + daily + " ("), std::string::npos)
        << notice;

    store->close();
    store.reset();
    fs::remove_all(backups);
    open("market");
    EXPECT_NE(store->damage_notice().find("Sağlam ehtiyat nüsxə tapılmadı."), std::string::npos);
}

TEST_F(DamagedFile, EveryKindOfWriteIsRefusedWithTheSameClearMessage) {
    damage();
    const std::string before = digest_of(db_file());
    open("market");
    const std::set<std::string> files_before = files_under(dir.path());
    const std::string refusal = damaged_write_refusal(db_file());
    struct Write {
        const char* what;
        std::function<void()> call;
    };
    const Write writes[] = {
        {"sale", [&] { sell(); }},
        {"settings",
         [&] {
             store->save_settings({{"business_name", "Bazar"}});
         }},
        {"product", [&] { store->add_product(product("Çay", 3)); }},
        {"shift", [&] { store->open_shift("kassir1", "Kassir Bir", 20); }},
        {"customer", [&] { store->add_customer("Əli", "0501112233"); }},
        {"meta", [&] { store->set_meta("last_username", "admin1"); }},
        {"login bookkeeping", [&] { store->authenticate("admin1", "123"); }},
        {"product picture", [&] { store->product_image_set(bread, Bytes{"\xff\xd8 jpg"}); }},
        {"backup", [&] { store->backup(true); }},
        {"over the network",
         [&] {
             call_operation(*store, Caller{"admin1", true}, "add_product",
                            Record::array({product("Su")}), nullptr);
         }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        try {
            w.call();
            ADD_FAILURE() << "the write was not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.what(), refusal);
        }
    }
    // The journal never stops an operation: its row is simply not written.
    EXPECT_NO_THROW(store->audit("Sistemə giriş", "Admin"));
    EXPECT_EQ(count("audit_log WHERE action = 'Sistemə giriş'"), 0);
    store->close();

    EXPECT_EQ(digest_of(db_file()), before);
    EXPECT_EQ(files_under(dir.path()), files_before);  // no picture, no copy, no note
}

TEST_F(DamagedFile, NoOpeningStepWritesAndTheCopyIsMadeOnce) {
    damage();
    fs::remove_all(dir.path() / "backups");
    fs::remove(dir.file("vr_berpa_market.json"));
    const std::string before = digest_of(db_file());
    for (int i = 0; i < 2; ++i) {
        set_fake_now(local_time(2025, 3, 1 + i, 12, 30, 15));  // the next opening is a day later
        open("market");
        EXPECT_FALSE(store->db_ok());
    }
    store->close();
    // No migration, daily backup, safety copy or recovery note: only the one copy aside.
    EXPECT_EQ(files_under(dir.path()), (std::set<std::string>{"varokan_market.db", ASIDE_NAME}));
    EXPECT_EQ(digest_of(db_file()), before);
}

TEST_F(DamagedFile, TheWriteAheadLogIsKeptAndCopiedWithTheFile) {
    // A power cut leaves the file and its log of committed changes side by side.
    open("market");
    sell();
    const std::string copied = dir.file("kesilmis.db");
    fs::copy_file(db_file(), copied);
    fs::copy_file(db_file() + "-wal", copied + "-wal");
    ASSERT_GT(fs::file_size(copied + "-wal"), 0u);
    store->close();
    store.reset();
    damage_pages(copied, {"users"});  // a page the log holds no newer form of
    const std::string file_before = digest_of(copied), log_before = digest_of(copied + "-wal");

    store = open_store("market", copied);
    EXPECT_FALSE(store->db_ok());
    store->close();
    store.reset();

    EXPECT_EQ(digest_of(copied), file_before);
    EXPECT_EQ(digest_of(copied + "-wal"), log_before);
    EXPECT_EQ(digest_of(aside()), file_before);
    EXPECT_EQ(digest_of(aside() + "-wal"), log_before);
}

TEST_F(DamagedFile, ACutOffFileDoesNotOpenAndIsKeptAsItIs) {
    // The file is shorter than its header says: the library reads none of it, so the opening
    // fails with the message, whether one page or half the file is lost.
    const std::string whole = dir.file("butov.db");
    fs::copy_file(db_file(), whole);
    for (const uintmax_t kept : {fs::file_size(whole) - page_size, fs::file_size(whole) / 2}) {
        SCOPED_TRACE(kept);
        fs::copy_file(whole, db_file(), fs::copy_options::overwrite_existing);
        fs::remove(aside());
        fs::resize_file(db_file(), kept);
        const std::string before = digest_of(db_file());
        try {
            open("market");
            ADD_FAILURE() << "a store was opened";
        } catch (const DbError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Baza faylı oxunmadı: " + db_file(), 0), 0u);
            EXPECT_NE(std::string(e.what()).find("Faylın surəti: " + aside()), std::string::npos);
        }
        EXPECT_EQ(digest_of(db_file()), before);
        EXPECT_EQ(digest_of(aside()), before);
    }
}

TEST_F(DamagedFile, AFileOfRandomBytesDoesNotOpenAndSaysWhatToRestore) {
    {
        std::ofstream out(db_file(), std::ios::binary | std::ios::trunc);
        unsigned x = 12345;
        for (int i = 0; i < 8192; ++i)
            out.put(static_cast<char>((x = x * 1103515245 + 12345) >> 16));
    }
    const std::string before = digest_of(db_file());
    try {
        open("market");
        FAIL() << "a store was opened";
    } catch (const DamagedFileError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Baza faylı oxunmadı: " + db_file(), 0), 0u) << message;
        EXPECT_NE(message.find("Faylın surəti: " + aside()), std::string::npos) << message;
        EXPECT_NE(message.find("Ən yeni sağlam ehtiyat nüsxə: "), std::string::npos) << message;
        EXPECT_EQ(message.find("not a database"), std::string::npos);
        EXPECT_NE(e.sqlite_text().find("not a database"), std::string::npos) << e.sqlite_text();
    }
    EXPECT_EQ(digest_of(db_file()), before);
    EXPECT_EQ(digest_of(aside()), before);
}

// The list of tables itself cannot be read: no statement runs on the file. That is damage
// like any other, told with the file, its copy and the newest sound backup, whether the
// text of a table was changed so that it does not parse or a page holding it was damaged.
TEST_F(DamagedFile, AFileWhoseListOfTablesCannotBeReadSaysWhatToRestore) {
    const std::string whole = dir.file("butov.db");
    fs::copy_file(db_file(), whole);
    const int64_t text_page = schema_text_page(whole, page_size);
    ASSERT_GT(text_page, 0);
    const std::string daily = dir.file("backups/Baza Varokan 01.03.2025.db");
    const std::vector<std::pair<std::string, std::function<void()>>> breaks = {
        {"a table's text that does not parse",
         [&] {
             auto db = db_connect(db_file());
             db->exec("PRAGMA writable_schema = ON");
             db->exec("UPDATE sqlite_master SET sql = 'CREATE TABLE sales(' WHERE name = 'sales'");
         }},
        {"a damaged page of the text",
         [&] { overwrite_page(db_file(), text_page, page_size, std::string(164, '\x5a')); }},
    };
    for (const auto& [what, damage_it] : breaks) {
        SCOPED_TRACE(what);
        fs::copy_file(whole, db_file(), fs::copy_options::overwrite_existing);
        fs::remove(aside());
        damage_it();
        const std::string before = digest_of(db_file());
        try {
            open("market");
            ADD_FAILURE() << "a store was opened";
        } catch (const DamagedFileError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("Baza faylı oxunmadı: " + db_file(), 0), 0u) << message;
            EXPECT_NE(message.find("Faylın surəti: " + aside()), std::string::npos) << message;
            EXPECT_NE(message.find("Ən yeni sağlam ehtiyat nüsxə: " + daily), std::string::npos)
                << message;
            EXPECT_NE(e.sqlite_text().find("malformed database schema"), std::string::npos);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.what() << " (" << e.sqlite_text() << ")";
        }
        store.reset();
        EXPECT_EQ(digest_of(db_file()), before);
        EXPECT_TRUE(fs::exists(aside()) && digest_of(aside()) == before);
    }
}

TEST_F(DamagedFile, AnOldPlainFileThatIsDamagedIsNotConverted) {
    init_store_module(false);
    const std::string plain = dir.file("kohne.db");
    {
        auto s = open_store("market", plain);
        s->add_product(product("Çay"));
        s->close();
    }
    damage_pages(plain, {"products"});
    init_store_module(true);
    const std::string before = digest_of(plain);
    EXPECT_THROW(db_encrypt_file(plain), DbError);
    store = open_store("market", plain);
    EXPECT_FALSE(store->db_ok());
    EXPECT_FALSE(store->encrypted_now());
    store->close();
    EXPECT_TRUE(db_is_plain(plain));
    EXPECT_EQ(digest_of(plain), before);
}

TEST_F(DamagedFile, ACopyThatCannotBeMadeIsSaidAndLeavesNoHalfCopy) {
    damage();
    // The copy's temporary name is taken by a folder with a file in it: the copy fails.
    fs::create_directories(aside() + ".tmp");
    std::ofstream(aside() + ".tmp/x") << "x";
    EXPECT_EQ(set_aside_damaged(db_file(), "market"), std::nullopt);
    EXPECT_FALSE(fs::exists(aside()));
    open("market");
    EXPECT_FALSE(store->db_ok());
    EXPECT_NE(store->damage_notice().find("Faylın surəti çıxarılmadı."), std::string::npos);
}

}  // namespace
