#include "store/file_bytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace varokan {

namespace {

[[noreturn]] void fail(const char* what, const std::string& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(errno, std::generic_category()));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string read_file_bytes(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) fail("cannot open file", path);
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) bytes.append(buf, n);
    if (std::ferror(file.get())) fail("cannot read file", path);
    return bytes;
}

void write_file_atomic(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
        if (!file) fail("cannot create file", temp);
        const bool written =
            std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
            std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
        if (!written) {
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
