/*
 * Reads files through SQLite's default VFS and writes them through stdio. FileReader opens the
 * path once and then serves blocks by offset; whole reads, head reads, comparison and copying are
 * built on it, and an empty block tells their loops that the end is reached. System errors travel
 * as errno values into one filesystem_error, so a failing call's errno has to reach the throw
 * unchanged. Writing either fills the destination directly or goes through a temporary file and a
 * rename.
 */
#include "store/file_bytes.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <system_error>

namespace varokan {

namespace {

constexpr std::size_t CHUNK = 1 << 16;

[[noreturn]] void fail_with(const char* what, const std::string& path, int err) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(err, std::generic_category()));
}

[[noreturn]] void fail(const char* what, const std::string& path) { fail_with(what, path, errno); }

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Why a file cannot be opened, learned without opening it.
int reason_not_opened(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::access(path.c_str(), R_OK) != 0) return errno;
    return EIO;
}

// The full name the file layer opens, followed by the empty parameter list it expects.
std::string full_name(sqlite3_vfs* vfs, const std::string& path) {
    std::string name(static_cast<std::size_t>(vfs->mxPathname) + 1, '\0');
    if (vfs->xFullPathname(vfs, path.c_str(), vfs->mxPathname + 1, name.data()) != SQLITE_OK)
        fail_with("cannot open file", path, ENAMETOOLONG);
    name.resize(std::char_traits<char>::length(name.c_str()));
    return name + std::string(4, '\0');
}

}  // namespace

FileReader::FileReader(const std::string& path) : path_(path) {
    if (sqlite3_initialize() != SQLITE_OK) fail_with("cannot open file", path, EIO);
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) fail_with("cannot open file", path, EIO);
    std::error_code ec;
    // POSIX lets a directory be opened read-only, so it is refused here and not at the first read.
    if (std::filesystem::is_directory(path, ec)) fail_with("cannot open file", path, EISDIR);
    const std::string name = full_name(vfs, path);
    // Opened as a main database file, so that the layer finds the file in its table of
    // locked files and keeps the descriptor past the close while a connection locks it.
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (!file) fail_with("cannot open file", path, ENOMEM);
    // The zeroed pMethods stays null unless xOpen sets it; a non-null one needs xClose even when
    // the open failed. The destructor doesn't run after a throwing constructor, so the failure
    // branch below closes and frees by itself.
    std::memset(file, 0, static_cast<std::size_t>(vfs->szOsFile));
    int out_flags = 0;
    const int rc = vfs->xOpen(vfs, name.c_str(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB,
                              &out_flags);
    if (rc != SQLITE_OK) {
        if (file->pMethods) file->pMethods->xClose(file);
        sqlite3_free(file);
        fail_with("cannot open file", path, reason_not_opened(path));
    }
    file_ = file;
}

FileReader::~FileReader() {
    if (!file_) return;
    if (file_->pMethods) file_->pMethods->xClose(file_);
    sqlite3_free(file_);
}

// Asked of the file system: the layer reports a file of one byte as empty.
std::int64_t FileReader::size() const {
    std::error_code ec;
    const std::uintmax_t n = std::filesystem::file_size(path_, ec);
    if (ec) fail_with("cannot read file", path_, ec.value());
    return static_cast<std::int64_t>(n);
}

// The size is asked anew on each call, and an offset at or past the end gives an empty string.
// With 70000 bytes in the file, a 65536-byte block asked for at offset 65536 comes back with 4464
// bytes.
std::string FileReader::read(std::int64_t offset, std::size_t count) const {
    const std::int64_t left = size() - offset;
    if (left <= 0) return "";
    std::string bytes(std::min<std::int64_t>(left, static_cast<std::int64_t>(count)), '\0');
    // Cleared so that an error left over from an earlier call isn't reported as this read's; if it
    // stays 0, EIO is used.
    errno = 0;
    const int rc = file_->pMethods->xRead(file_, bytes.data(), static_cast<int>(bytes.size()), offset);
    // A file cut short meanwhile leaves the end of the buffer filled with zeros.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        fail_with("cannot read file", path_, errno ? errno : EIO);
    return bytes;
}

std::string read_file_bytes(const std::string& path) {
    const FileReader file(path);
    std::string bytes;
    for (;;) {
        const std::string part = file.read(static_cast<std::int64_t>(bytes.size()), CHUNK);
        if (part.empty()) return bytes;
        bytes += part;
    }
}

std::string file_head(const std::string& path, std::size_t count) {
    try {
        return FileReader(path).read(0, count);
    } catch (const std::exception&) {
        return "";
    }
}

bool same_file_bytes(const std::string& a, const std::string& b) {
    try {
        const FileReader in_a(a), in_b(b);
        if (in_a.size() != in_b.size()) return false;
        for (std::int64_t at = 0;; at += static_cast<std::int64_t>(CHUNK)) {
            const std::string part_a = in_a.read(at, CHUNK), part_b = in_b.read(at, CHUNK);
            if (part_a != part_b) return false;
            // The blocks are equal by now, so testing one for empty is enough; two empty files
            // compare equal in the first round.
            if (part_a.empty()) return true;
        }
    } catch (const std::exception&) {
        return false;
    }
}

// A failure midway leaves a partly written `dest` behind; removing it is the caller's part.
void copy_file_bytes(const std::string& src, const std::string& dest) {
    const FileReader in(src);
    {
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(dest.c_str(), "wb"));
        if (!out) fail("cannot create file", dest);
        for (std::int64_t at = 0;;) {
            const std::string part = in.read(at, CHUNK);
            if (part.empty()) break;
            if (std::fwrite(part.data(), 1, part.size(), out.get()) != part.size())
                fail("cannot write file", dest);
            at += static_cast<std::int64_t>(part.size());
        }
        // FileCloser drops the result of fclose, so a full disk hitting the buffered tail has to
        // be noticed here.
        if (std::fflush(out.get()) != 0) fail("cannot write file", dest);
    }
    // Set after the block above has closed the file, since a later write would move the time
    // again.
    std::filesystem::last_write_time(dest, std::filesystem::last_write_time(src));
}

void write_file_atomic(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
        if (!file) fail("cannot create file", temp);
        // Bytes pass from the stdio buffer to the kernel and then to the disk before the rename
        // can expose them; && stops at the first failure, so errno still belongs to it.
        const bool written =
            std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
            std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
        if (!written) {
            // Closing and removing may overwrite errno, so it is put back for fail().
            const int err = errno;
            file.reset();
            std::remove(temp.c_str());
            errno = err;
            fail("cannot write file", path);
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        std::remove(temp.c_str());
        errno = err;
        fail("cannot replace file", path);
    }
}

}  // namespace varokan
