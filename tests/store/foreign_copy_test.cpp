// Copies made under another installation: unreadable here, opened with that installation's
// file and written again under this installation's key; the chosen file never changes, and
// nothing stands at the destination after any failure.
#include "store/foreign_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/backups.h"
#include "store/database.h"
#include "store/db_files.h"
#include "tests/store/foreign_copies.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

namespace fs = std::filesystem;

// A secret of 64 hex digits, used for both the copies and the installation file, so that the two
// belong together.
const std::string OTHER_SECRET(64, 'b');

// Reads the raw file with the standard library, apart from the store's own file code, for
// comparing the chosen copy before and after.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test starts with an installation file of the other shop in other_install, and other_copy
// makes databases under the matching key. The fixture opens no store, as the functions under test
// work on paths.
class ForeignCopyTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // GTEST_SKIP returns from SetUp and the test body is not run, so nothing below may be
        // relied on in a build with plain files.
        if (!db_encrypted()) GTEST_SKIP() << "plain files have no key to differ";
        other_install = dir.file("old_install.json");
        testing::write_installation_file(other_install, OTHER_SECRET);
    }
    // A shop's database made under the other installation's key, `tables` its script.
    std::string other_copy(const std::string& name, const std::string& tables) {
        const std::string path = dir.file(name);
        auto db = db_connect_keyed(path, db_key_hex_of_secret(OTHER_SECRET));
        db->exec(tables);
        return path;
    }
    std::string other_install;
};

// The rows give the summary known answers: the business name, two sales, and 2026-12-29T18:30:00
// as the later of their two times.
constexpr const char* SHOP_TABLES =
    "CREATE TABLE products(id TEXT); CREATE TABLE sales(id TEXT, created_at TEXT);"
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
    "INSERT INTO meta VALUES('business_name','Köhnə Market');"
    "INSERT INTO sales VALUES('s1','2026-11-02T10:00:00'),('s2','2026-12-29T18:30:00');";

TEST_F(ForeignCopyTest, AnotherInstallationsCopyOpensWithItsFileUnderThisKey) {
    const std::string copy = other_copy("Baza Köhnə 29.12.2026.db", SHOP_TABLES);
    EXPECT_TRUE(backup_summary(copy).is_null());  // this key reads nothing in it
    EXPECT_TRUE(may_be_foreign_copy(copy));
    // The bytes are taken after the two checks above and before the work, so the comparison at the
    // end covers the re-encryption itself.
    const std::string before = bytes_of(copy);
    const std::string dest = dir.file("opened.db");
    EXPECT_EQ(reencrypt_foreign_copy(copy, other_install, dest), std::nullopt);
    // backup_summary reads with this installation's key, so an answer here proves that the result
    // was written under it.
    const Record info = backup_summary(dest);
    ASSERT_TRUE(info.is_object());
    EXPECT_EQ(info["business"], "Köhnə Market");
    EXPECT_EQ(info["sales"], 2);
    EXPECT_EQ(info["last_sale"], "2026-12-29T18:30:00");
    EXPECT_FALSE(db_is_plain(dest));
    EXPECT_EQ(bytes_of(copy), before);  // the chosen file as it was
    // No file with this ending may stay beside the result once the call is over.
    EXPECT_FALSE(fs::exists(dest + ".kohne"));
}

TEST_F(ForeignCopyTest, WhatDoesNotOpenLeavesNothingBehind) {
    const std::string copy = other_copy("k.db", SHOP_TABLES);
    const std::string stranger = dir.file("stranger.json");
    // A well-formed installation file whose secret does not fit the copy. It must get a different
    // message from a file that cannot be read as one.
    testing::write_installation_file(stranger, std::string(64, 'c'));
    const std::string junk = dir.file("junk.json");
    std::ofstream(junk) << "{ yarım";
    // Its key is right, so it opens, and the refusal rests on the missing shop tables alone.
    const std::string no_tables = other_copy("bos.db", "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x');");
    struct Case {
        std::string copy, installation, message;
    } cases[] = {
        {copy, stranger, "Nüsxə bu quraşdırma faylı ilə açılmadı — başqa kompüterin faylını seçin"},
        {copy, junk, "Bu fayl Varokan quraşdırma faylı deyil və ya oxunmadı"},
        {copy, dir.file("yoxdur.json"), "Bu fayl Varokan quraşdırma faylı deyil və ya oxunmadı"},
        {no_tables, other_install, "Bu fayl Varokan bazası deyil"},
    };
    for (const Case& c : cases) {
        // The same destination serves each case, so it must be clean after one failure for the
        // next to start fairly.
        const std::string dest = dir.file("dest.db");
        EXPECT_EQ(reencrypt_foreign_copy(c.copy, c.installation, dest), c.message) << c.installation;
        EXPECT_FALSE(fs::exists(dest)) << c.installation;
        EXPECT_FALSE(fs::exists(dest + ".kohne")) << c.installation;
    }
}

TEST_F(ForeignCopyTest, OnlyAnEncryptedFileOfAPageOrMoreMayBeAnotherInstallations) {
    const std::string plain = dir.file("plain.db");
    Database(plain).exec("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
    const std::string tiny = dir.file("tiny.db");
    // Five bytes of text have no SQLite header and so are not plain, but they are far less than a
    // database page. Without the size rule such a file would pass as encrypted.
    std::ofstream(tiny) << "qısa";
    EXPECT_FALSE(may_be_foreign_copy(plain));
    EXPECT_FALSE(may_be_foreign_copy(tiny));
    EXPECT_FALSE(may_be_foreign_copy(dir.file("yoxdur.db")));
    EXPECT_TRUE(may_be_foreign_copy(other_copy("k.db", SHOP_TABLES)));
}

}  // namespace
}  // namespace varokan
