// The bytes a LAN client sends with an import: held in a folder of their own that only this
// user may enter, under a name made here, and gone afterwards.
#include "store/sent_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
namespace fs = std::filesystem;

namespace sent_file_test {

// Lower case with the dot; the client's ending is matched against these whatever its case.
const std::vector<std::string> ENDINGS = {".xlsx", ".xls", ".csv"};

// Runs `fn` with the temporary folder pointed at `dir`.
template <typename Fn>
void with_tmpdir(const fs::path& dir, Fn fn) {
    const char* old = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the text getenv pointed to. Afterwards the old
    // pointer is only tested for null, to tell an unset variable from an empty one.
    const std::string kept = old ? old : "";
    setenv("TMPDIR", dir.c_str(), 1);
    // A failed ASSERT inside the lambda returns from the lambda alone, so the variable is still
    // put back.
    fn();
    if (old)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}


TEST(SentFile, LivesInAPrivateFolderUnderItsOwnNameAndGoesAfterwards) {
    varokan::testing::TempDir dir;
    with_tmpdir(dir.path(), [&] {
        struct Case {
            std::string client_name;
            std::string ending;  // of the file made here
        };
        // Only the ending of the client's name is used. Folders, separators and shell characters
        // in it must leave no trace in the path, and the ending comes out in lower case.
        const Case cases[] = {
            {"C:\\Sənədlər\\Borclar.XLSX", ".xlsx"},
            {"../../etc/passwd.xls", ".xls"},
            {"/home/x/.bashrc;rm -rf ~.csv", ".csv"},
            {"hesab.tar.XlSx", ".xlsx"},
        };
        for (const Case& c : cases) {
            std::string path;
            {
                // The inner block ends this object's life before the check that its folder is
                // gone; the path is copied out for that purpose.
                const SentFile sent("bytes of " + c.client_name, c.client_name, ENDINGS, "yox");
                path = sent.path();
                const fs::path folder = fs::path(path).parent_path();
                EXPECT_EQ(folder.parent_path(), dir.path()) << c.client_name;
                EXPECT_EQ(fs::path(path).filename().string(), "fayl" + c.ending) << c.client_name;
                struct stat st {};
                ASSERT_EQ(::stat(folder.c_str(), &st), 0);
                // The folder's mode is compared exactly, while for the file below only the group
                // and other bits have to be clear.
                EXPECT_EQ(st.st_mode & 0777, 0700u) << c.client_name;
                ASSERT_EQ(::stat(path.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0077, 0u) << c.client_name;
                std::stringstream held;
                held << std::ifstream(path, std::ios::binary).rdbuf();
                EXPECT_EQ(held.str(), "bytes of " + c.client_name);
            }
            EXPECT_FALSE(fs::exists(fs::path(path).parent_path())) << c.client_name;
        }
        // Looks at the whole temporary folder, so a leftover under any other name would show as
        // well.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    });
}

TEST(SentFile, RefusesBeforeWritingAnything) {
    varokan::testing::TempDir dir;
    with_tmpdir(dir.path(), [&] {
        struct Case {
            std::string bytes, client_name, refusal;
        };
        // "xlsx" without a dot is a bare name, not an ending. The last case is one byte over the
        // limit that applies when the caller passes none.
        const Case cases[] = {
            {"x", "borclar.pdf", "yox"},
            {"x", "xlsx", "yox"},
            {"x", "", "yox"},
            {"", "borclar.xlsx", "Fayl göndərilməyib"},
            {std::string(IMPORT_FILE_MAX_BYTES + 1, 'x'), "b.xlsx", "Fayl çox böyükdür (ən çoxu 20 MB)"},
        };
        for (const Case& c : cases) {
            try {
                SentFile(c.bytes, c.client_name, ENDINGS, "yox");
                // Reached only if the constructor did not throw.
                ADD_FAILURE() << c.client_name;
            } catch (const ValidationError& e) {
                EXPECT_EQ(std::string(e.what()), c.refusal) << c.client_name;
            }
        }
        // A refusal must come before the private folder is made, or must take it away again.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    });
}

}  // namespace sent_file_test
