/*
 * Fetches a release package into a per-user folder and hands it to apt-get through pkexec.
 * `download` first looks for a finished copy, then streams the reply to a ".part" file while
 * hashing and counting it, and renames it only when size and digest match. `install_package` reads
 * the file again and compares both before running anything. Failures of the transfer or the
 * installer surface as `UpdateError`, while folder problems are filesystem errors.
 */
#include "update/installer_download.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "net/web_get.h"
#include "store/digest.h"
#include "update/release_check.h"

extern char** environ;

namespace varokan::update {
namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    // The cast matters: `tolower` is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

[[noreturn]] void folder_refused(const fs::path& p, const char* why) {
    throw fs::filesystem_error(why, p, std::make_error_code(std::errc::permission_denied));
}

// Streams blocks into a SHA-256 digest.
class Sha256 {
  public:
    Sha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
    ~Sha256() { EVP_MD_CTX_free(ctx_); }
    // The object owns a raw OpenSSL context, so a copy would free it twice.
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void add(const char* data, std::size_t n) { EVP_DigestUpdate(ctx_, data, n); }
    // Finishes the digest, so it is called once, after the last `add`.
    std::string hex() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx_, out, &len);
        return hex_of(std::string(reinterpret_cast<char*>(out), len));
    }

  private:
    EVP_MD_CTX* ctx_;
};

// True when `path` is a regular file (not a link) of `size` bytes with the digest `sha`.
bool complete_file(const fs::path& path, std::uint64_t size, const std::string& sha) {
    std::error_code ec;
    // Looks at the entry itself rather than a link's target. The size is compared next because it
    // is cheap, and the file is hashed only when that matches.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    if (fs::file_size(path) != size) return false;
    return sha256_file_hex(path.string()) == lower(sha);
}

}  // namespace

fs::path update_folder() {
    const fs::path p = fs::temp_directory_path() / ("varokan_update_" + std::to_string(::getuid()));
    // An existing entry is accepted at this point, and the checks below decide whether it can be
    // used. `lstat` does not follow links, so a link to a folder fails the folder test.
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST)
        throw fs::filesystem_error("update folder", p, std::error_code(errno, std::generic_category()));
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        throw fs::filesystem_error("update folder", p, std::error_code(errno, std::generic_category()));
    if (!S_ISDIR(st.st_mode)) folder_refused(p, "the update folder is not a folder");
    if (st.st_uid != ::getuid()) folder_refused(p, "the update folder belongs to another user");
    // Runs after the owner check, so only this user's folder is changed. Mode 0755, for example,
    // leaves 055 under the mask and is tightened to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(p.c_str(), 0700) != 0)
        folder_refused(p, "the update folder is open to other users");
    return p;
}

std::string package_name(const std::string& app, const std::string& version) {
    // Each part must be a plain piece of a file name: "shop" and "1.2.0" give
    // "Varokan_shop_1.2.0.deb". A NUL is refused because system calls would end the path there.
    for (const std::string* part : {&app, &version})
        if (part->empty() || *part == "." || *part == ".." ||
            part->find_first_of("/\\") != std::string::npos || part->find('\0') != std::string::npos)
            throw UpdateError("Yeniləmənin adı düzgün deyil");
    return "Varokan_" + app + "_" + version + ".deb";
}

fs::path download(const DownloadAsk& ask) {
    const std::optional<unsigned long long> total = release_size(ask.info.value("size", nlohmann::json()));
    if (!total) throw UpdateError(INCOMPLETE_REPLY);
    // A missing digest reads as empty text, which no computed digest can equal, so such a release
    // is never accepted.
    const std::string sha = lower(ask.info.value("sha256", std::string()));
    const std::string url = ask.info.value("url", std::string());
    const fs::path folder = ask.folder.empty() ? update_folder() : ask.folder;
    const fs::path target = folder / package_name(ask.app, ask.version);
    const fs::path part = target.string() + ".part";
    // A link or an incomplete file under the final name does not count as finished; the download
    // goes on and the rename at the end replaces it.
    if (fs::exists(fs::symlink_status(target)) && complete_file(target, *total, sha)) return target;

    const std::optional<net::WebAddress> where = net::parse_web_address(url);
    if (!where || !net::web_address_allowed(url))
        throw UpdateError("Yükləmə kəsildi: ünvan HTTPS deyil");
    std::unique_ptr<httplib::ClientImpl> client = net::web_client(*where);
    if (!client->is_valid()) throw UpdateError("Yükləmə kəsildi: TLS açılmadı");
    client->set_connection_timeout(ask.timeout_s, 0);
    client->set_read_timeout(ask.timeout_s, 0);
    // A redirect would lead to an address that has not passed the check above, so it is left
    // unfollowed and ends as a bad status such as "HTTP 302".
    client->set_follow_location(false);
    client->set_keep_alive(false);

    std::ofstream out;
    Sha256 digest;
    std::uint64_t received = 0;
    std::optional<std::string> stop;  // a message of our own that ends the transfer
    int bad_status = 0;
    httplib::Result res = client->Get(
        where->path, httplib::Headers{{"User-Agent", "Varokan-updater"}},
        [&](const httplib::Response& r) {
            // The status is judged before the file is touched, so an error page is never written
            // as a package.
            if (r.status < 200 || r.status >= 300) {
                bad_status = r.status;
                return false;
            }
            fs::remove(part);  // never write through a file or link left there
            out.open(part, std::ios::binary | std::ios::trunc);
            if (!out) {
                stop = "Yükləmə kəsildi: fayl yazılmadı";
                return false;
            }
            if (ask.cancel && ask.cancel()) {
                stop = "Yükləmə dayandırıldı";
                return false;
            }
            return true;
        },
        [&](const char* data, std::size_t n) {
            out.write(data, static_cast<std::streamsize>(n));
            if (!out) {
                stop = "Yükləmə kəsildi: fayl yazılmadı";
                return false;
            }
            digest.add(data, n);
            received += n;
            // Ends an oversized transfer early instead of filling the disk. With a total of
            // 5000000 the transfer stops beyond 5001024 bytes; a smaller excess gets through here
            // but fails the exact comparison after the transfer.
            if (received > *total + SIZE_SLACK) {
                stop = "Fayl gözləniləndən böyükdür";
                return false;
            }
            if (ask.progress) ask.progress(received, *total);
            if (ask.cancel && ask.cancel()) {
                stop = "Yükləmə dayandırıldı";
                return false;
            }
            return true;
        });
    if (out.is_open()) out.close();
    // The order matters: a callback that returns false also makes `res` an error, so the specific
    // reasons are reported before the library's general one.
    if (stop) throw UpdateError(*stop);
    if (bad_status) throw UpdateError("Yükləmə kəsildi: HTTP " + std::to_string(bad_status));
    if (!res) throw UpdateError("Yükləmə kəsildi: " + httplib::to_string(res.error()));
    if (received != *total)
        throw UpdateError("Fayl tam yüklənmədi (" + std::to_string(received) + " / " +
                          std::to_string(*total) + " bayt)");
    if (digest.hex() != sha) {
        std::error_code ec;
        // The error-code form keeps a failed removal from throwing in place of the digest message.
        fs::remove(part, ec);
        throw UpdateError(DIGEST_MISMATCH);
    }
    // Both names are in the same folder, so the rename replaces the target in one step and the
    // final name never shows a half-written file.
    fs::rename(part, target);
    return target;
}

int run_command(const std::vector<std::string>& argv) {
    // The pointers refer to the strings in `argv`, which outlive the call, and the list must end
    // in null. `argv` needs at least the program name. No shell is involved, so a path with spaces
    // stays one argument.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so that case waits again.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child ended by a signal has no exit code and gives -1, the same as one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string pkexec_program() {
    const char* env = std::getenv("VR_PKEXEC");
    // A variable that is set but empty counts as unset.
    return env && *env ? env : "pkexec";
}

void install_package(const fs::path& path, const std::string& sha256, std::uint64_t size,
                     const CommandRunner& run) {
    if (!complete_file(path, size, sha256)) throw UpdateError(DIGEST_MISMATCH);
    // The path is made absolute because apt-get takes an argument with a slash as a local file and
    // a bare name as a package to look up. "-y" answers its questions, as no user is there to
    // reply.
    const int code = run({pkexec_program(), "apt-get", "install", "-y", fs::absolute(path).string()});
    if (code == 0) return;
    if (code == 126 || code == 127)
        throw UpdateError("Quraşdırıcı işə düşmədi — administrator icazəsi verilmədi");
    throw UpdateError("Quraşdırıcı işə düşmədi (kod " + std::to_string(code) + ")");
}

}  // namespace varokan::update
