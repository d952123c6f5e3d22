/*
 * Checks how database files are created, told apart, encrypted, copied and keyed, on real files in
 * a temporary folder. A test makes a file, puts it through one of the db_ functions, then reads
 * its first 16 bytes to see whether it is plain and opens it again with db_connect to count its
 * rows. Connections are closed before the bytes are judged, since SQLite may still hold changes in
 * the WAL beside the file. Whether encryption is on, and with which secret, is state of the store
 * module shared by the whole process, so the fixture sets it again before and after each test.
 */
#include "store/db_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;
using namespace varokan;
using varokan::testing::TempDir;

namespace {

std::string head(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char buf[16] = {};
    in.read(buf, 16);
    // gcount keeps a short file short: ten bytes read give ten characters, not sixteen padded with
    // zeros.
    return std::string(buf, static_cast<size_t>(in.gcount()));
}

bool is_encrypted(const std::string& path) {
    // An empty file has no header and counts as not encrypted. The length 16 is given because
    // SQLite's header text ends in a zero byte that belongs to the comparison.
    return fs::file_size(path) > 0 && head(path) != std::string(SQLITE_MAGIC, 16);
}

// A plain SQLite file with one table of `rows` rows, its changes left in the WAL.
void make_plain(const std::string& path, int rows, bool leave_wal = false) {
    Database db(path);
    db.exec("PRAGMA journal_mode = WAL");
    // With automatic checkpoints off, the rows stay in the -wal file and are not moved into the
    // main one while the connection is open.
    db.exec("PRAGMA wal_autocheckpoint = 0");
    db.exec("CREATE TABLE t(x TEXT)");
    db.transaction([&] {
        for (int i = 0; i < rows; ++i)
            db.run("INSERT INTO t VALUES (?)", {"sətir " + std::to_string(i)});
    });
    if (leave_wal) {
        // Keep the WAL: a second connection holds the file open while we copy it aside.
        Database other(path);
        // SQLite opens a file only when it is first used, so without this read the second
        // connection would hold nothing.
        other.scalar("SELECT COUNT(*) FROM t");
        // The two files are copied while connections are open, because closing the last one writes
        // the WAL back and deletes it.
        fs::copy_file(path, path + ".copy");
        fs::copy_file(path + "-wal", path + ".copy-wal");
    }
}

int64_t rows_of(const std::string& path) {
    auto db = db_connect(path);
    return db->scalar("SELECT COUNT(*) FROM t").get<int64_t>();
}

class DbFiles : public ::testing::Test {
  protected:
    void SetUp() override { varokan::testing::init_store_module(true); }
    // Tests here switch encryption off or change the secret; without this the next test would
    // inherit it.
    void TearDown() override { varokan::testing::init_store_module(true); }
    TempDir dir;
};

}  // namespace

TEST_F(DbFiles, PlainDetection) {
    std::ofstream(dir.file("empty.db")).close();
    // Only the first ten bytes of the header: a beginning that fits is not enough.
    std::ofstream(dir.file("short.db")) << "SQLite for";
    make_plain(dir.file("plain.db"), 1);
    EXPECT_FALSE(db_is_plain(dir.file("empty.db")));
    EXPECT_FALSE(db_is_plain(dir.file("short.db")));
    EXPECT_FALSE(db_is_plain(dir.file("missing.db")));
    EXPECT_FALSE(db_is_plain(dir.path().string()));
    EXPECT_TRUE(db_is_plain(dir.file("plain.db")));
}

TEST_F(DbFiles, NewFilesAreEncryptedAndOpenOnlyWithTheKey) {
    std::string path = dir.file("new.db");
    {
        auto db = db_connect(path);
        db->exec("CREATE TABLE t(x TEXT)");
        db->transaction([&] { db->run("INSERT INTO t VALUES ('a')"); });
    }
    EXPECT_TRUE(is_encrypted(path));
    EXPECT_EQ(rows_of(path), 1);
    // Opening without a key succeeds; the failure comes at the first read, when the encrypted
    // first page cannot be understood.
    Database keyless(path);
    EXPECT_THROW(keyless.scalar("SELECT COUNT(*) FROM sqlite_master"), DbError);
}

// The file is created whole: its first page (with the key's salt) is there before any
// other process can open it, it is born in WAL mode, and nothing is left beside it.
TEST_F(DbFiles, CreateNewMakesAWholeWalFileOnceAndLeavesNothingBeside) {
    for (bool encrypted : {true, false}) {
        varokan::testing::init_store_module(encrypted);
        const std::string path = dir.file(encrypted ? "new_enc.db" : "new_plain.db");
        EXPECT_TRUE(db_create_new(path));
        EXPECT_FALSE(db_create_new(path));
        EXPECT_GT(fs::file_size(path), 0u);
        EXPECT_EQ(is_encrypted(path), encrypted);
        EXPECT_EQ(db_connect(path)->scalar("PRAGMA journal_mode"), "wal");
        // The folder holds one file after the first pass and two after the second, so no
        // temporary, -wal or -shm file remains.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
                  encrypted ? 1 : 2);
    }
}

TEST_F(DbFiles, CreateNewLeavesAnExistingFileAlone) {
    const std::string path = dir.file("zero.db");
    std::ofstream(path).close();
    // A file of no bytes still counts as existing: it is neither filled nor replaced.
    EXPECT_FALSE(db_create_new(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_THROW(db_create_new(dir.file("no_such_folder/new.db")), DbError);
    EXPECT_FALSE(fs::exists(dir.file("no_such_folder")));
}

TEST_F(DbFiles, ZeroLengthFileIsKeyedAndNotConverted) {
    std::string path = dir.file("zero.db");
    std::ofstream(path).close();
    // There is nothing to convert in an empty file; it gets its key when db_connect first writes
    // to it.
    EXPECT_FALSE(db_encrypt_file(path));
    {
        auto db = db_connect(path);
        db->exec("CREATE TABLE t(x TEXT)");
    }
    EXPECT_TRUE(is_encrypted(path));
}

TEST_F(DbFiles, EncryptFileKeepsCommittedWalChanges) {
    std::string path = dir.file("plain.db");
    make_plain(path, 50, true);
    // The original was checkpointed when it closed, so the copies take its place. The WAL must
    // bear the name of the main file plus "-wal", or SQLite would not find it and the 50 rows
    // would be lost.
    fs::remove(path);
    fs::rename(path + ".copy", path);
    fs::rename(path + ".copy-wal", path + "-wal");
    // Without a WAL here the test would pass and prove nothing.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    EXPECT_TRUE(db_encrypt_file(path));
    EXPECT_TRUE(is_encrypted(path));
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-shm"));
    EXPECT_EQ(rows_of(path), 50);
    EXPECT_FALSE(db_encrypt_file(path));  // second call: nothing to do
}

TEST_F(DbFiles, LeftOverTempFileOfAnInterruptedConversionIsReplaced) {
    std::string path = dir.file("plain.db");
    make_plain(path, 3);
    // This is not a database, so a conversion that wrote on into it would fail; it has to be
    // thrown away first.
    std::ofstream(path + ".enc_tmp") << "half-written export";
    EXPECT_TRUE(db_encrypt_file(path));
    EXPECT_FALSE(fs::exists(path + ".enc_tmp"));
    EXPECT_EQ(rows_of(path), 3);
}

TEST_F(DbFiles, CopyOfPlainSourceIsEncryptedAndApostropheIsSafe) {
    std::string src = dir.file("plain.db");
    make_plain(src, 4);
    // An apostrophe ends an SQL string unless it is doubled, so a path put unescaped into a
    // statement would fail here.
    std::string dest = dir.file("Baza O'Neil.db");
    {
        auto conn = db_connect(src);
        db_copy(*conn, dest);
    }
    EXPECT_TRUE(fs::exists(dest));
    EXPECT_TRUE(is_encrypted(dest));
    EXPECT_EQ(rows_of(dest), 4);
}

TEST_F(DbFiles, WithoutEncryptionEverythingStaysPlain) {
    varokan::testing::init_store_module(false);
    EXPECT_FALSE(db_encrypted());
    std::string path = dir.file("plain.db");
    make_plain(path, 2);
    EXPECT_FALSE(db_encrypt_file(path));
    std::string fresh = dir.file("fresh.db");
    {
        auto db = db_connect(fresh);
        db->exec("CREATE TABLE t(x TEXT)");
        db->transaction([&] { db->run("INSERT INTO t VALUES ('a')"); });
        db_copy(*db, dir.file("copy.db"));
    }
    EXPECT_TRUE(db_is_plain(fresh));
    EXPECT_TRUE(db_is_plain(dir.file("copy.db")));
    EXPECT_EQ(rows_of(dir.file("copy.db")), 1);
    EXPECT_FALSE(detail::db_key_hex().empty());  // the key is derived all the same
}

TEST_F(DbFiles, KeyIsDerivedFromTheSecret) {
    std::string first = detail::db_key_hex();
    // 64 hex digits are a key of 32 bytes.
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    Installation other = varokan::testing::test_installation();
    // Only the secret differs from the usual test installation, so a changed key can come from
    // nothing else.
    other.db_secret_hex = std::string(64, 'b');
    store_module_init(other);
    EXPECT_NE(detail::db_key_hex(), first);
}
