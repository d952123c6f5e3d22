/*
 * Writes received bytes to a file in a fresh temporary folder and deletes that folder when the
 * object goes away. The constructor checks size and name ending before it touches the disk, so
 * refused input leaves nothing behind.
 */
#include "store/received_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan {

namespace fs = std::filesystem;

namespace {

std::string ending_of(const std::string& filename, const std::vector<std::string>& endings,
                      const std::string& wrong_kind) {
    // Only the name is folded, so `endings` must be lower case. A name that is nothing but the
    // ending is refused. The result is the list's own text, so the sender's name never reaches the
    // path.
    const std::string lower = pylower(trim(filename));
    for (const std::string& e : endings)
        if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
            return e;
    throw ValidationError(wrong_kind);
}

// Reads errno, so call it before anything else can change it.
[[noreturn]] void fail(const char* what, const fs::path& where) {
    throw fs::filesystem_error(what, where, std::error_code(errno, std::generic_category()));
}

// Writes all of `bytes` to the new file `path`, which must not exist yet.
void write_new(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail("Müvəqqəti fayl yaradılmadı", path);
    size_t done = 0;
    // A write may take only part: of 10 bytes with 4 written, the next starts at offset 4 with 6
    // left.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // close may overwrite the errno of the failed write.
            const int err = errno;
            ::close(fd);
            errno = err;
            fail("Müvəqqəti fayl yazılmadı", path);
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) fail("Müvəqqəti fayl yazılmadı", path);
}

}  // namespace

ReceivedFile::ReceivedFile(const std::string& bytes, const std::string& filename,
                           const std::vector<std::string>& endings, const std::string& wrong_kind,
                           std::size_t max_bytes) {
    if (bytes.empty()) throw ValidationError("Fayl göndərilməyib");
    if (bytes.size() > max_bytes)
        throw ValidationError("Fayl çox böyükdür (ən çoxu " +
                              std::to_string(max_bytes / (1024 * 1024)) + " MB)");
    const std::string ending = ending_of(filename, endings, wrong_kind);
    std::string pattern = (fs::temp_directory_path() / "varokan_recv_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fail("Müvəqqəti qovluq yaradılmadı", pattern);
    folder_ = pattern;  // mkdtemp makes it 0700
    file_ = folder_ / ("received" + ending);
    // A constructor that throws gets no destructor call, so the folder is removed here.
    try {
        write_new(file_, bytes);
    } catch (...) {
        remove_all();
        throw;
    }
}

ReceivedFile::~ReceivedFile() { remove_all(); }

void ReceivedFile::remove_all() noexcept {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace varokan
