// Whole-file reads through the database library's file layer: what they give for files of
// every size, the system's reason when a file cannot be read, and exact copies.
#include "store/file_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/store/store_fixture.h"

using namespace varokan;
using namespace varokan::testing;
namespace fs = std::filesystem;

namespace {

// Makes n repeatable bytes. With i * 7 alone the pattern would repeat every 256 bytes; adding i /
// 251 shifts it, so byte 0 is 0 but byte 256 is 1793 % 256 = 1. A block read twice or from the
// wrong place therefore shows up.
std::string bytes_of_size(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += static_cast<char>((i * 7 + i / 251) % 256);
    return out;
}

TEST(FileBytes, ReadsEveryByteOfFilesOfAnySize) {
    TempDir dir;
    // The sizes cover an empty file, exactly the head length asked for below, and both sides of 64
    // KiB.
    for (size_t size : {size_t{0}, size_t{1}, size_t{16}, size_t{65536}, size_t{65537}, size_t{300000}}) {
        SCOPED_TRACE(size);
        const std::string path = dir.file("f" + std::to_string(size));
        const std::string bytes = bytes_of_size(size);
        write_file_atomic(path, bytes);
        EXPECT_EQ(read_file_bytes(path), bytes);
        // For a file shorter than 16 bytes the head is the whole content, and for the empty one it
        // is empty.
        EXPECT_EQ(file_head(path, 16), bytes.substr(0, 16));
    }
}

TEST(FileBytes, AFileThatCannotBeReadGivesTheSystemsReasonAndThePath) {
    TempDir dir;
    const struct {
        std::string path;
        int reason;
    } cases[] = {{dir.file("yoxdur.json"), ENOENT}, {dir.path().string(), EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            read_file_bytes(c.path);
            ADD_FAILURE() << "read";
        } catch (const fs::filesystem_error& e) {
            EXPECT_EQ(e.code().value(), c.reason);
            EXPECT_EQ(e.path1().string(), c.path);
        }
        // Unlike read_file_bytes, file_head answers an unreadable path with an empty text and does
        // not throw.
        EXPECT_EQ(file_head(c.path, 16), "");
    }
}

TEST(FileBytes, ExactCopiesAndTheirComparison) {
    TempDir dir;
    const std::string src = dir.file("a.db"), copy = dir.file("b.db"), other = dir.file("c.db");
    write_file_atomic(src, bytes_of_size(70000));
    fs::last_write_time(src, fs::last_write_time(src) - std::chrono::hours(5));
    copy_file_bytes(src, copy);
    EXPECT_EQ(read_file_bytes(copy), read_file_bytes(src));
    EXPECT_EQ(fs::last_write_time(copy), fs::last_write_time(src));
    EXPECT_TRUE(same_file_bytes(src, copy));
    std::string changed = bytes_of_size(70000);
    // Flipping one bit of the last byte keeps the length equal, so the comparison has to read to
    // the end.
    changed[69999] ^= 1;
    write_file_atomic(other, changed);
    EXPECT_FALSE(same_file_bytes(src, other));
    // These bytes are the source without its last one, so only the length differs.
    write_file_atomic(other, bytes_of_size(69999));
    EXPECT_FALSE(same_file_bytes(src, other));
    EXPECT_FALSE(same_file_bytes(src, dir.file("yoxdur.db")));
    EXPECT_THROW(copy_file_bytes(dir.file("yoxdur.db"), dir.file("d.db")), fs::filesystem_error);
}

}  // namespace
