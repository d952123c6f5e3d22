/*
 * Turns a database encrypted under another installation's key into one for this installation. The
 * chosen copy is duplicated to a work file, opened with the key derived from the other
 * installation's secret and exported to `dest`, which is then checked by reading its summary.
 * Failures come back as text for the user.
 */
#include "store/foreign_copy.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "store/backups.h"
#include "store/db_files.h"
#include "store/file_bytes.h"
#include "store/installation.h"

namespace fs = std::filesystem;

namespace varokan {

namespace {

constexpr std::uintmax_t DB_PAGE = 1024;

void remove_quietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(path + "-journal", ec);
}

}  // namespace

bool may_be_foreign_copy(const std::string& path) {
    std::error_code ec;
    // On an error file_size returns the largest value, which passes the size test, so `ec` is
    // tested after it.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) < DB_PAGE || ec) return false;
    return !db_is_plain(path);
}

std::optional<std::string> reencrypt_foreign_copy(const std::string& copy,
                                                  const std::string& installation_file,
                                                  const std::string& dest) {
    Installation other;
    try {
        other = read_installation_file(installation_file);
    } catch (const std::exception&) {
        return "Bu fayl Varokan quraşdırma faylı deyil və ya oxunmadı";
    }
    // The chosen file stays as it is: the export reads a working copy beside `dest`.
    const std::string work = dest + ".kohne";
    try {
        remove_quietly(dest);
        copy_file_bytes(copy, work);
        auto conn = db_connect_keyed(work, db_key_hex_of_secret(other.db_secret_hex));
        // A wrong key shows at the first read: the file is then "not a database".
        conn->scalar("SELECT COUNT(*) FROM sqlite_master");
        db_copy(*conn, dest);
    } catch (const std::exception&) {
        remove_quietly(work);
        remove_quietly(dest);
        return "Nüsxə bu quraşdırma faylı ilə açılmadı — başqa kompüterin faylını seçin";
    }
    // `conn` went out of scope with the try block, so it is gone before the work file is removed,
    // here or in the handler.
    remove_quietly(work);
    if (backup_summary(dest).is_null()) {
        remove_quietly(dest);
        return "Bu fayl Varokan bazası deyil";
    }
    return std::nullopt;
}

}  // namespace varokan
