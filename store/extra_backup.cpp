// Copies of the edition database to the extra folder the user chose on this computer (a
// USB stick, a second disk, a folder a cloud-drive program keeps in step).
#include <filesystem>

#include "platform/volumes.h"
#include "store/backups.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/file_bytes.h"
#include "store/meta_table.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;

namespace varokan {

namespace {

std::string extra_folder_of(Database& conn) {
    return trim(text_of(read_meta(conn, "backup_extra_dir", "")));
}

std::string extra_os_text(const std::exception& e) {
    if (auto* fe = dynamic_cast<const fs::filesystem_error*>(&e)) return fe->code().message();
    return e.what();
}

// A backup file copied in under its own name, whole before it takes the name.
fs::path copy_file_in(const fs::path& src, const fs::path& folder) {
    const fs::path dest = folder / src.filename();
    const fs::path tmp = dest.string() + ".tmp";
    try {
        copy_file_bytes(src.string(), tmp.string());
        fs::rename(tmp, dest);
    } catch (...) {
        std::error_code ec;
        fs::remove(tmp, ec);
        throw;
    }
    return dest;
}

}  // namespace

bool extra_folder_missing(const std::string& folder) {
    // A folder without its full path (one kept from a Windows computer, "E:\...") would be
    // made inside whatever folder the program runs in.
    if (!fs::path(folder).is_absolute()) return true;
    const fs::path absolute = fs::absolute(folder).lexically_normal();
    const platform::Volumes& v = platform::volumes();
    if (platform::media_root_of(v, absolute.string()))
        return !platform::on_mounted_medium(v, absolute.string());
    std::error_code ec;
    fs::path parent = absolute.parent_path();
    if (absolute.filename().empty()) parent = parent.parent_path();
    return !fs::exists(parent, ec);
}

std::pair<bool, std::string> copy_to_extra_folder(Database& conn, const std::string& mode,
                                                  const std::string& base_dir,
                                                  const std::optional<std::string>& path) {
    const std::string folder = extra_folder_of(conn);
    if (folder.empty()) return {false, "Əlavə nüsxə qovluğu seçilməyib"};
    if (extra_folder_missing(folder)) return {false, folder + " tapılmadı (fləşka taxılmayıb?)"};
    try {
        fs::create_directories(folder);
        fs::path copy;
        if (path && !path->empty()) {
            copy = copy_file_in(*path, folder);
        } else {
            const std::string shop = text_of(read_meta(conn, "business_name", ""));
            copy = fs::path(folder) / backup_file_name(mode, shop, iso_seconds(now()), false);
            copy_database(conn, copy.string());
        }
        prune_backups(folder, mode, EXTRA_KEEP);
        write_meta(conn, "backup_extra_last", iso_seconds(now()));
        recovery_note(mode, base_dir, Record{{"extra_dir", folder}});
        return {true, copy.string()};
    } catch (const std::exception& e) {
        return {false, "Köçürmə alınmadı: " + extra_os_text(e)};
    }
}

std::optional<std::pair<bool, std::string>> copy_to_extra_folder_in_background(
    const std::string& mode, const std::string& db_path, const std::optional<std::string>& path) {
    try {
        std::unique_lock<std::timed_mutex> file_lock(database_file_lock(), std::try_to_lock);
        if (!file_lock.owns_lock()) return std::nullopt;  // a restore is replacing the file
        std::error_code ec;
        if (!fs::is_regular_file(db_path, ec)) return std::nullopt;
        auto conn = db_connect(db_path);
        if (extra_folder_of(*conn).empty()) return std::nullopt;
        const std::string base_dir = fs::absolute(db_path).parent_path().string();
        return copy_to_extra_folder(*conn, mode, base_dir, path);
    } catch (...) {
        return std::nullopt;
    }
}

std::pair<bool, std::string> DataStore::copy_backup_extra(const std::optional<std::string>& path) {
    return copy_to_extra_folder(conn(), mode_, base_dir_, path);
}

}  // namespace varokan
