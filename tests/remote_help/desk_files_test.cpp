// Placing received files: relative paths kept inside the folder, free names, folders
// expanded into file lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "net/remote_help/desk_files.h"

namespace varokan::remote_help {
namespace {

namespace fs = std::filesystem;

class DeskFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("desk_files_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void touch(const fs::path& p, size_t size = 1) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << std::string(size, 'x');
    }
    fs::path root_;
};

TEST_F(DeskFiles, SafeJoinStaysInside) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/../b", "a/b"},        {"..\\..\\Windows\\x.dll", "Windows/x.dll"},
        {"/etc/passwd", "etc/passwd"}, {"C:\\x\\y.txt", "C/x/y.txt"},
        {"a/b?.txt", "a/b.txt"},  {"a/???/c", "a/_/c"},
        {"", "fayl"},             {"./..", "fayl"},
    };
    for (const auto& [rel, expected] : cases)
        EXPECT_EQ(desk_safe_join(root_, rel), root_ / expected) << rel;
}

TEST_F(DeskFiles, UniquePathFindsAFreeName) {
    touch(root_ / "report.pdf");
    touch(root_ / "report (1).pdf");
    touch(root_ / "archive.tar.gz");
    touch(root_ / ".bashrc");
    touch(root_ / "fayl");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"report.pdf", "report (2).pdf"}, {"archive.tar.gz", "archive.tar (1).gz"},
        {".bashrc", ".bashrc (1)"},       {"C:\\tmp\\a.txt", "a.txt"},
        {"../../b.txt", "b.txt"},         {" ?*: ", "fayl (1)"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(desk_unique_path(root_, name), root_ / expected) << name;
}

TEST_F(DeskFiles, WalkListsFolderFilesBeforeSubfolders) {
    touch(root_ / "Docs" / "sub" / "a.txt", 3);
    touch(root_ / "Docs" / "b.txt", 5);
    touch(root_ / "report.pdf", 7);
    fs::create_directories(root_ / "Empty");
    fs::create_directory_symlink(root_ / "Docs", root_ / "Docs" / "loop");
    auto items = desk_walk_items({root_ / "Docs/", root_ / "report.pdf", root_ / "Empty",
                                  root_ / "missing", root_ / "Docs" / "b.txt"});
    std::vector<std::pair<std::string, uintmax_t>> got;
    for (const auto& i : items)
        got.push_back({i.rel, i.size});
    EXPECT_EQ(got, (std::vector<std::pair<std::string, uintmax_t>>{
                       {"Docs/b.txt", 5}, {"Docs/sub/a.txt", 3}, {"report.pdf", 7}, {"b.txt", 5}}));
}

}  // namespace
}  // namespace varokan::remote_help
