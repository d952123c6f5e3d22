// The search for a vanished database's copies and the installation of one of them.
#include "store/recovery.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/volumes.h"
#include "store/backups.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/file_bytes.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;

namespace varokan {

const char* const RECOVERY_FOLDER = "Varokan_nusxe";
const char* const RECOVERY_REASON =
    "Bazanın faylı tapılmadı (silinib və ya adı dəyişdirilib — virus ola bilər), amma bu "
    "kompüterdə əvvəl Varokan bazası olub.";

namespace {

// The form two paths are compared in: absolute, links resolved where they exist.
fs::path recovery_path_form(const std::string& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p), ec);
    // When links cannot be resolved, the path is still made absolute and cleaned of "." and ".."
    // by its text alone, so a comparison stays possible.
    if (ec) c = fs::absolute(p).lexically_normal();
    // A trailing separator leaves an empty last part: "/a/b/" becomes "/a/b" and so equals the
    // same folder written without it. A bare root has no relative part and stays as it is.
    if (c.has_relative_path() && c.filename().empty()) c = c.parent_path();
    return c;
}

double recovery_mtime(fs::file_time_type t) {
    // The epoch of the file clock differs between platforms, so the time is first moved to the
    // system clock.
    const auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration<double>(sys.time_since_epoch()).count();
}

// The ".db" files directly in `folder`, in the order the folder lists them.
std::vector<fs::path> recovery_db_files(const fs::path& folder) {
    std::vector<fs::path> found;
    // A folder that is missing or cannot be opened gives an empty list, and an error in
    // mid-listing ends the loop with the files found so far; neither stops the search of the other
    // places.
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_regular_file(type_ec) && it->path().filename().string().ends_with(".db"))
            found.push_back(it->path());
    }
    return found;
}

// The what() of a filesystem_error also carries the operation and the paths, so only the system's
// own message is taken from it.
std::string recovery_os_text(const std::exception& e) {
    if (auto* fe = dynamic_cast<const fs::filesystem_error*>(&e)) return fe->code().message();
    return e.what();
}

// "zedeli_{mode}_{stamp}.db" in `folder`, with "_2", "_3"... when two installs fall in one
// second: the earlier file set aside is never overwritten.
fs::path free_damaged_name(const fs::path& folder, const std::string& mode) {
    const std::string stem = "zedeli_" + mode + "_" + format_local(now(), "%Y%m%d_%H%M%S");
    fs::path name = folder / (stem + ".db");
    std::error_code ec;
    // The "-wal" name is tested too, because clear_side_files later renames the log to this name
    // plus "-wal", and a rename may replace a file already there. With "X.db" and "X_2.db" taken,
    // the result is "X_3.db".
    for (int n = 2; fs::exists(name, ec) || fs::exists(name.string() + "-wal", ec); ++n)
        name = folder / (stem + "_" + std::to_string(n) + ".db");
    return name;
}

// Moves the side files of `db` away from it: beside `aside` under its name when the
// database was moved there (its write-ahead log may hold the latest changes), else removed.
void clear_side_files(const fs::path& db, const std::optional<fs::path>& aside) {
    // SQLite pairs these files with a database by name alone. An old log or journal left here
    // could be applied to the copy that is put in place next.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const fs::path file = db.string() + side;
        std::error_code ec;
        if (!fs::exists(file, ec)) continue;
        if (aside)
            fs::rename(file, aside->string() + side, ec);
        else
            fs::remove(file, ec);
    }
}

void put_copy_in_place(const std::string& src, const fs::path& db) {
    // The temporary file lies beside the database, so the rename stays within one file system and
    // puts the finished copy in place in one step. A copy cut short is never seen under the
    // database's name.
    const fs::path tmp = db.string() + ".berpa_tmp";
    try {
        copy_file_bytes(src, tmp.string());
        // The permissions are set before the rename, so the file has them from the moment it
        // carries its final name.
        fs::permissions(tmp, fs::status(src).permissions());
        fs::rename(tmp, db);
    } catch (...) {
        std::error_code ec;
        fs::remove(tmp, ec);
        // The half-made file is gone by now; the error goes on to recovery_install, which turns it
        // into the text it returns.
        throw;
    }
}

}  // namespace

std::vector<RecoveryPlace> recovery_places(const std::string& mode) {
    std::vector<RecoveryPlace> places{
        {(fs::path(data_dir()) / "backups").string(), "Bu kompüter"}};
    const Record note = recovery_note(mode);
    const std::string extra = note.contains("extra_dir") ? trim(text_of(note["extra_dir"])) : "";
    if (!extra.empty()) places.push_back({extra, "Əlavə qovluq"});
    for (const platform::Medium& medium : platform::mounted_media(platform::volumes())) {
        const fs::path folder = recovery_path_form((fs::path(medium.path) / RECOVERY_FOLDER).string());
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        // The comparison runs against the places gathered so far, media included, so a medium
        // reachable by two paths that resolve to one folder is searched once. It also leaves out a
        // medium's folder that the note already names as the extra one.
        const bool listed = std::any_of(places.begin(), places.end(), [&](const RecoveryPlace& p) {
            return recovery_path_form(p.folder) == folder;
        });
        if (!listed) places.push_back({folder.string(), "Disk " + medium.name});
    }
    return places;
}

std::vector<RecoveryCandidate> recovery_candidates(const std::string& mode) {
    // The extra folder may be the very folder the database lives in, so the live file is known by
    // its resolved path and not by its name.
    const fs::path own = recovery_path_form(db_main_path(mode));
    std::vector<RecoveryCandidate> found;
    for (const RecoveryPlace& place : recovery_places(mode)) {
        for (const fs::path& file : recovery_db_files(place.folder)) {
            if (recovery_path_form(file.string()) == own) continue;
            if (!_backup_belongs(file.filename().string(), mode)) continue;
            // A file whose summary comes back null is passed over, so the later code can rely on
            // each candidate having one.
            Record info = backup_summary(file.string());
            if (info.is_null()) continue;
            found.push_back({file.string(), place.where, std::move(info),
                             recovery_mtime(fs::last_write_time(file))});
        }
    }
    // The sort is stable: copies equal in both last sale and file time keep the order of the
    // places, with this computer's before those on media.
    std::stable_sort(found.begin(), found.end(),
                     [](const RecoveryCandidate& a, const RecoveryCandidate& b) {
                         // A missing or null last sale reads as "", which is less than any other
                         // text, so such copies end up after those that have one.
                         const std::string la = text_of(a.info.value("last_sale", Record("")));
                         const std::string lb = text_of(b.info.value("last_sale", Record("")));
                         if (la != lb) return la > lb;
                         return a.mtime > b.mtime;
                     });
    return found;
}

// The order matters: the old file is moved away first, then its side files follow it, and only
// then is the copy written. If the copy fails, the old database remains under its new name in the
// backups folder and the database's own place stays empty.
std::optional<std::string> recovery_install(const std::string& mode,
                                            const std::optional<std::string>& src) {
    // Every connection of this process to the file is closed by its owner before the
    // recovery centre opens (no store of the edition is open then).
    const fs::path db = db_main_path(mode);
    const fs::path safety = fs::path(data_dir()) / "backups";
    try {
        fs::create_directories(safety);
        std::optional<fs::path> aside;
        std::error_code ec;
        if (fs::exists(db, ec)) {
            aside = free_damaged_name(safety, mode);
            // This rename throws on failure, so the side files and the copy are not touched unless
            // the old database has really moved.
            fs::rename(db, *aside);
        }
        clear_side_files(db, aside);
        if (src && !src->empty()) put_copy_in_place(*src, db);
    } catch (const std::exception& e) {
        return "Fayl köçürülmədi: " + recovery_os_text(e);
    }
    return std::nullopt;
}

// The quick tests come first and the search through folders and media last. With no file, no
// filled note and no copy found, nothing is returned, which is the case of a computer without
// traces of a database.
std::optional<std::string> db_needs_recovery(const std::string& mode) {
    std::error_code ec;
    if (fs::exists(db_main_path(mode), ec)) return std::nullopt;
    // A "varokan.db" in the data folder also ends the check, whatever the note says.
    if (fs::exists(fs::path(data_dir()) / "varokan.db", ec)) return std::nullopt;
    const Record note = recovery_note(mode);
    // The key is tested before it is read, since reading a missing key of a constant record is
    // undefined in the JSON library. A value of "", "0" or false does not count as filled.
    auto filled = [&](const char* key) {
        return note.contains(key) && !note[key].is_null() && truth_of(note[key]);
    };
    if (filled("shop") || filled("opened")) return std::string(RECOVERY_REASON);
    if (!recovery_candidates(mode).empty()) return std::string(RECOVERY_REASON);
    return std::nullopt;
}

}  // namespace varokan
