/*
 * Holds bytes received from a client as a temporary file in a private folder of its own for as
 * long as the object lives. The size and the name's ending are checked before anything touches the
 * disk, and the folder goes with the object.
 */
#include "store/sent_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "store/errors.h"
#include "store/private_folder.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

namespace fs = std::filesystem;

const char* const NO_FILE = "Fayl göndərilməyib";

fs::filesystem_error failure(const char* what, const fs::path& p, int err) {
    return fs::filesystem_error(what, p, std::error_code(err, std::generic_category()));
}

// Writes all of `bytes` into the new file `p`, created here exclusively for this user.
void write_new_file(const fs::path& p, const std::string& bytes) {
    // O_EXCL makes the open fail if the name already exists, so no existing file is overwritten.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw failure("Müvəqqəti fayl yazılmadı", p, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // `errno` is saved before `close` can change it; a write of zero bytes sets none, so
            // it is reported as EIO.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            throw failure("Müvəqqəti fayl yazılmadı", p, err);
        }
        done += static_cast<size_t>(n);
    }
    // Some write errors surface only at closing, so a failure here counts as a failed write.
    if (::close(fd) != 0) throw failure("Müvəqqəti fayl yazılmadı", p, errno);
}

}  // namespace

std::string allowed_ending(const std::string& name, const std::vector<std::string>& endings) {
    const std::string lower = pylower(trim(name));
    std::string best;
    // The longest match wins: with .gz and .tar.gz allowed, "A.TAR.GZ" gives .tar.gz. A name that
    // is nothing but the ending does not match.
    for (const std::string& e : endings)
        if (lower.size() > e.size() && lower.ends_with(e) && e.size() > best.size()) best = e;
    return best;
}

SentFile::SentFile(const std::string& bytes, const std::string& client_name,
                   const std::vector<std::string>& endings, const std::string& refusal,
                   std::size_t max_bytes) {
    if (bytes.empty()) throw ValidationError(NO_FILE);
    if (bytes.size() > max_bytes)
        throw ValidationError("Fayl çox böyükdür (ən çoxu " + std::to_string(max_bytes / (1024 * 1024)) +
                              " MB)");
    const std::string ending = allowed_ending(client_name, endings);
    if (ending.empty()) throw ValidationError(refusal);
    dir_ = make_private_folder("varokan_net_");
    path_ = dir_ / ("fayl" + ending);
    try {
        write_new_file(path_, bytes);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the folder is removed here.
        remove();
        throw;
    }
}

SentFile::~SentFile() { remove(); }

void SentFile::remove() noexcept {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

}  // namespace varokan
