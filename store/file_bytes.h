// Whole-file reads that report the system's own error.
//
// Every read here goes through the database library's own file layer. A POSIX lock belongs
// to a process and a file, and closing any descriptor of the file drops every lock the
// process holds on it: a plain read of a database that a connection of this process holds
// open (the store's file, the offline box, the fiscal journal) would let another program
// take the file over and delete its write-ahead log. The library keeps one table of the
// files its connections lock and closes a descriptor of such a file only once the locks
// are gone, so a file read here keeps them, whatever file it is.
//
// Threads: any thread; no state of its own (the database library guards its table of locked
// files).
#pragma once

#include <cstdint>
#include <string>

struct sqlite3_file;

namespace varokan {

// A file open for reading through the library's file layer. The constructor raises
// std::filesystem::filesystem_error (with the system's reason and the path) when the file
// cannot be opened.
class FileReader {
  public:
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::int64_t size() const;
    // Up to `count` bytes from `offset`; fewer at the end of the file.
    std::string read(std::int64_t offset, std::size_t count) const;

  private:
    std::string path_;
    sqlite3_file* file_ = nullptr;
};

// The whole content of the file at `path`. A file that cannot be opened or read raises
// std::filesystem::filesystem_error carrying the system's reason and the path.
std::string read_file_bytes(const std::string& path);

// The first `count` bytes of the file at `path` (fewer when it is shorter); nothing when it
// cannot be read. Never throws.
std::string file_head(const std::string& path, std::size_t count);

// Whether the two files hold the same bytes; false when either cannot be read.
bool same_file_bytes(const std::string& a, const std::string& b);

// Copies `src` byte for byte into a new file `dest` (replacing it), with `src`'s
// modification time. Failures raise std::filesystem::filesystem_error.
void copy_file_bytes(const std::string& src, const std::string& dest);

// Replaces the file at `path` with `bytes` in one step: they are written to a temporary
// file beside it, flushed and renamed over the old one, so a failed write never leaves a
// half file in its place. Failures raise std::filesystem::filesystem_error; the temporary
// file is removed then.
void write_file_atomic(const std::string& path, const std::string& bytes);

}  // namespace varokan
