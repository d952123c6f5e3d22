/*
 * Puts a page of HTML into a folder of the running user under a name holding a random token, and
 * works out which root folder to use. write_a4_page keeps a fixed order: make the folders, open
 * the last one and check its owner, remove outdated pages, then try fresh names until a file is
 * created. From the check on, pages are created, examined and removed relative to the opened
 * descriptor, so a later change of the path does not redirect them. create_page_file shares the
 * folder check and the exclusive creation, but takes its name from the caller and makes no folder.
 * Failures come out as std::runtime_error, except in pruning, which is silent.
 */
#include "app/a4/a4_page_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "store/digest.h"

namespace varokan::app {

namespace {

// is_page_of counts two characters for each byte, 16 for a token. With another value here, pages
// written under the old length no longer match and are never pruned.
constexpr int TOKEN_BYTES = 8;
// A new try follows only a taken name; any other failure throws at once.
constexpr int NAME_TRIES = 8;
constexpr const char* PAGE_SUFFIX = ".html";

std::runtime_error failure(const std::string& what, const std::string& path, int err) {
    return std::runtime_error(what + ": " + path + " (" + std::strerror(err) + ")");
}

// A descriptor closed when it goes out of scope.
class Fd {
  public:
    // Takes over the descriptor; a negative value is allowed and is never closed.
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Hands the descriptor to the caller; the -1 left behind gives the destructor nothing to
    // close.
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// Only an absolute path counts: an unset, empty or relative variable gives "".
std::string env_path(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

// Whether `path` is a folder of this user's own.
bool is_own_folder(const std::string& path) {
    // stat follows links, so a link to a folder of this user passes here, unlike in
    // open_private_folder.
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid();
}

// Empty when neither HOME nor the user database names a folder. The passwd record is the C
// library's own storage, so the path is copied out at once.
std::string home_folder() {
    if (std::string home = env_path("HOME"); !home.empty()) return home;
    const passwd* pw = getpwuid(geteuid());
    return pw && pw->pw_dir ? std::string(pw->pw_dir) : std::string();
}

// Makes every missing folder of `path`, each mode 0700.
void make_folders(const std::string& path) {
    // Starting at 1 skips the leading "/", and running up to size() includes the last part: "/a/b"
    // makes "/a" at 2 and "/a/b" at 4.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        // EEXIST is accepted without asking what exists. A plain file in the way fails at the next
        // mkdir or, in the last place, when the folder is opened.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw failure("Qovluq yaradılmadı", part, errno);
    }
}

// Opens `folder` as a real folder (no link followed) that this user owns, narrowed to 0700.
int open_private_folder(const std::string& folder) {
    // O_NOFOLLOW concerns the last part of the path only; folders above it may be links.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw failure("Sənəd qovluğu açılmadı", folder, errno);
    // Closes the descriptor on each throw below.
    Fd guard(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) throw failure("Sənəd qovluğu oxunmadı", folder, errno);
    // The owner is read from the open descriptor, not from the path, so the folder checked is the
    // folder used.
    if (st.st_uid != geteuid())
        throw std::runtime_error("Sənəd qovluğu başqa istifadəçinindir: " + folder);
    // A mode lacking one of the owner's bits, such as 0500, is set to 0700 too.
    if ((st.st_mode & 0777) != 0700 && fchmod(fd, 0700) != 0)
        throw failure("Sənəd qovluğunun icazələri dəyişmədi", folder, errno);
    return guard.release();
}

std::string fresh_token() { return random_hex(TOKEN_BYTES); }

// Whether `name` is a page of the prefix "varokan_<safe>_": the prefix, a token, ".html".
bool is_page_of(const std::string& name, const std::string& prefix) {
    // The exact length keeps out pages of a longer name with the same start: for "mallar" it is 15
    // + 16 + 5 = 36, while a page of "mallar_x" has 38. It also keeps the suffix position below
    // from going under zero. The token's characters are not examined.
    const std::size_t want = prefix.size() + 2 * TOKEN_BYTES + std::strlen(PAGE_SUFFIX);
    return name.size() == want && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - std::strlen(PAGE_SUFFIX), std::string::npos, PAGE_SUFFIX) == 0;
}

// Removes the pages of `prefix` in the folder `dirfd` older than A4_KEEP_SEC; a page that
// cannot be removed stays.
void prune_pages(int dirfd, const std::string& prefix) {
    // closedir closes the descriptor it reads from, so the scan gets a copy and `dirfd` stays open
    // for the caller. Both share one read position, so a second scan of the same `dirfd` would
    // begin where this one ended.
    const int scan_fd = ::dup(dirfd);
    if (scan_fd < 0) return;
    DIR* dir = fdopendir(scan_fd);
    // When fdopendir fails, the descriptor still belongs to this function.
    if (!dir) {
        ::close(scan_fd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st {};
        if (!is_page_of(name, prefix) ||
            fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // A page aged exactly 60 seconds stays, one of 61 goes. A time in the future gives a
        // negative age and stays as well.
        if (now - st.st_mtime > A4_KEEP_SEC) unlinkat(dirfd, name.c_str(), 0);
    }
    closedir(dir);
}

// Creates `name` in `dirfd`; false when the name is taken (anything by it, a link too).
bool write_new(int dirfd, const std::string& folder, const std::string& name,
               const std::string& html) {
    // O_EXCL makes the check for an existing name and the creation one step, so no other process
    // can slip a file in between.
    const int fd =
        openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A taken name is an answer, not a failure: write_a4_page draws another token,
        // create_page_file throws.
        if (errno == EEXIST || errno == ELOOP) return false;
        throw failure("Sənəd faylı yaradılmadı", folder + "/" + name, errno);
    }
    Fd guard(fd);
    std::size_t done = 0;
    while (done < html.size()) {
        // write may take fewer bytes than offered, so each round goes on from `done`. Empty `html`
        // skips the loop and leaves an empty file.
        const ssize_t n = ::write(fd, html.data() + done, html.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before unlinkat, which may change errno. A write of 0 bytes sets no errno, so
            // it is reported as a full disk instead of looping forever.
            const int err = n < 0 ? errno : ENOSPC;
            // A half-written page is not left under its final name.
            unlinkat(dirfd, name.c_str(), 0);
            throw failure("Sənəd faylı yazılmadı", folder + "/" + name, err);
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string a4_pages_root() {
    // Only the runtime folder must already exist and belong to the user. The cache folder may be
    // missing, as make_folders creates it later.
    if (std::string run = env_path("XDG_RUNTIME_DIR"); is_own_folder(run)) return run;
    if (std::string cache = env_path("XDG_CACHE_HOME"); !cache.empty()) return cache;
    const std::string home = home_folder();
    if (home.empty()) throw std::runtime_error("İstifadəçinin qovluğu tapılmadı");
    return home + "/.cache";
}

std::string a4_pages_folder(const std::string& root) { return root + "/" + A4_FOLDER_NAME; }

std::string a4_safe_name(const std::string& fname) {
    std::string safe;
    // Works byte by byte, so a letter of two UTF-8 bytes becomes "__". Different names can meet in
    // one result: "a/b" and "a_b" both give "a_b" and then prune each other's old pages.
    for (unsigned char c : fname) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += kept ? static_cast<char>(c) : '_';
    }
    return safe.empty() ? "sened" : safe;
}

std::string write_a4_page(const std::string& root, const std::string& fname,
                          const std::string& html) {
    const std::string folder = a4_pages_folder(root);
    make_folders(folder);
    Fd dir(open_private_folder(folder));
    const std::string prefix = "varokan_" + a4_safe_name(fname) + "_";
    prune_pages(dir.get(), prefix);
    for (int i = 0; i < NAME_TRIES; ++i) {
        const std::string name = prefix + fresh_token() + PAGE_SUFFIX;
        // The path is built on `root` as given, so it is absolute only when `root` is.
        if (write_new(dir.get(), folder, name, html)) return folder + "/" + name;
    }
    throw std::runtime_error("Sənəd faylı üçün yeni ad tapılmadı: " + folder);
}

void create_page_file(const std::string& folder, const std::string& name,
                      const std::string& html) {
    // The folder must exist already; a missing one throws here.
    Fd dir(open_private_folder(folder));
    // EEXIST is passed outright, since write_new returns false without handing its errno over.
    if (!write_new(dir.get(), folder, name, html))
        throw failure("Sənəd faylı yaradılmadı", folder + "/" + name, EEXIST);
}

}  // namespace varokan::app
