// A file sent as bytes by another computer: kept in a private folder under a name of this
// computer's choosing, with an ending from the fixed list, and gone with its folder after.
#include "store/sent_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "store/errors.h"
#include "store/file_bytes.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST(SentSheetFileTest, TheBytesLiveInAPrivateFolderUnderANameOfItsOwnUntilTheObjectGoes) {
    const struct {
        const char* sent_name;
        const char* file_name;
    } cases[] = {
        {"mallar.xlsx", "fayl.xlsx"},
        {"../../../etc/MALLAR.XLS", "fayl.xls"},
        {"C:\\Sənədlər\\kitab.xlsm", "fayl.xlsm"},
        {" qalıq.xlsx ", "fayl.xlsx"},
    };
    for (const auto& c : cases) {
        fs::path folder;
        {
            const SentFile file("PK\x03\x04 bytes", c.sent_name, SHEET_ENDINGS, NOT_A_SHEET_FILE, 1024);
            const fs::path path = file.path();
            folder = path.parent_path();
            EXPECT_EQ(path.filename(), c.file_name) << c.sent_name;
            EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
            EXPECT_EQ(mode_of(folder), 0700u);
            EXPECT_EQ(mode_of(path), 0600u);
            EXPECT_EQ(read_file_bytes(path.string()), "PK\x03\x04 bytes");
        }
        EXPECT_FALSE(fs::exists(folder)) << c.sent_name;
    }
}

TEST(SentSheetFileTest, NoBytesTooManyOrAnotherKindAreRefusedWithNothingLeft) {
    // A temporary folder of this test's own: other tests running at the same time make
    // folders of their own in the shared one.
    varokan::testing::TempDir tmp;
    const char* old_tmp = std::getenv("TMPDIR");
    const std::string kept = old_tmp ? old_tmp : "";
    setenv("TMPDIR", tmp.path().c_str(), 1);
    const auto before = [] {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
            n += e.path().filename().string().rfind("varokan_net_", 0) == 0;
        return n;
    };
    const size_t folders = before();
    const struct {
        std::string bytes, name, error;
    } cases[] = {
        {"", "mallar.xlsx", "Fayl göndərilməyib"},
        {std::string(2 * 1024 * 1024 + 1, 'x'), "mallar.xlsx", "Fayl çox böyükdür (ən çoxu 2 MB)"},
        {"abc", "mallar.csv", NOT_A_SHEET_FILE},
        {"abc", "mallar", NOT_A_SHEET_FILE},
        {"abc", ".xlsx", NOT_A_SHEET_FILE},
        {"abc", "mallar.xlsx.sh", NOT_A_SHEET_FILE},
    };
    for (const auto& c : cases) {
        try {
            SentFile file(c.bytes, c.name, SHEET_ENDINGS, NOT_A_SHEET_FILE, 2 * 1024 * 1024);
            ADD_FAILURE() << c.name << " was taken";
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.what(), c.error) << c.name;
        }
    }
    EXPECT_EQ(before(), folders);
    if (old_tmp)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

}  // namespace
}  // namespace varokan
