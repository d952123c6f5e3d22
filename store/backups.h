// Backups of the edition database and the recovery note beside it.
//
// Threads: `copy_database` on the thread that owns `conn` (the store's connection: the window
// thread); the others touch files only, keep no state and may run on any thread.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/editions.h"
#include "store/record.h"

namespace varokan {

// Safety copies whose names begin so; the five newest of them are kept.
extern const char* const SAFETY_PREFIXES[3];
// How many safety copies a backup folder keeps.
constexpr size_t SAFETY_KEEP = 5;
// Days for which dated copies stay in the extra folder (the backups page promises the
// copies of the last 30 days there); the backups folder keeps BACKUP_KEEP (editions.h).
constexpr int EXTRA_KEEP = 30;

class Database;

// Copies the database open on `conn` to `path` through a temporary file of this copy alone
// (two copies at once, on two threads or in two processes, never share one) renamed at the
// end, so that a copy broken off half-way never stands under its name. With
// `keep_existing`, a file that another process put under `path` meanwhile stays and this
// copy is dropped; returns whether this copy is the one under `path`.
bool copy_database(Database& conn, const std::string& path, bool keep_existing = false);

// Whether the backup file `name` (a bare file name) belongs to edition `mode`. Daily and
// forced copies belong by their label; safety copies ("berpadan_evvel_", "yenilemeden_evvel_",
// "idxaldan_evvel_", "zedeli_", "varokan_") by the mode word in their name, "setupdan_evvel_"
// copies and names of no known kind ("kopya.db") to every edition.
bool _backup_belongs(const std::string& name, const std::string& mode);

// Held while the database file is read on a connection of its own (the background extra
// copy) or replaced (a restore), so that a copy never reads a file half replaced.
std::timed_mutex& database_file_lock();

// The daily or forced copy's name for the edition `mode`, the shop `business_name` and the
// local time `when_iso` ("YYYY-MM-DDTHH:MM:SS"; the date alone without `force`).
std::string backup_file_name(const std::string& mode, const std::string& business_name,
                             const std::string& when_iso, bool force);

// Deletes edition `mode`'s dated copies in `folder` older than `days` days and all but the
// five newest safety copies; errors of single files are ignored.
void prune_backups(const std::string& folder, const std::string& mode, int days = BACKUP_KEEP);

// What a copy holds (BackupSummary): `business`, `products`, `sales`, `last_sale`,
// `customers`; null when the file is no database of this program (the tables products, sales
// and meta) or cannot be read. Opens the file read-only, so nothing is created or changed,
// and holds no connection afterwards. Never throws.
Record backup_summary(const std::string& path);

// Whether `folder` names a place that is not there now: a folder without its full path, a
// folder under a removable media
// root whose medium is not mounted (it would lie on the system disk), or one whose parent
// folder is missing.
bool extra_folder_missing(const std::string& folder);

// The copy to the extra folder for the edition `mode` whose database `conn` holds open and
// whose data folder is `base_dir`: the open database under the day's name, or the backup
// file `path` under its own name. (ok, full path of the copy) or (false, the reason).
std::pair<bool, std::string> copy_to_extra_folder(Database& conn, const std::string& mode,
                                                  const std::string& base_dir,
                                                  const std::optional<std::string>& path);

// The background extra copy: opens a connection of its own on `db_path` under the file
// lock, makes the copy of the open database (or copies the backup file `path` when given),
// closes it. Nothing when no extra folder is set or a restore holds the file. Never throws.
std::optional<std::pair<bool, std::string>> copy_to_extra_folder_in_background(
    const std::string& mode, const std::string& db_path,
    const std::optional<std::string>& path = std::nullopt);

// A copy found for the user: its path and its modification time.
struct FoundBackup {
    std::string path;
    std::chrono::system_clock::time_point modified;
};

// The newest copy of edition `mode` (by modification time) among the ".db" files directly in
// `folders` that passes the integrity check; the copies of a damaged database ("zedeli_")
// are never offered. Nothing when there is none. Reads only.
std::optional<FoundBackup> newest_sound_backup(const std::vector<std::string>& folders,
                                               const std::string& mode);

// Reads "vr_berpa_{mode}.json" in `folder` (the data folder when nothing or empty); merges the
// named values of `values` (a record) into it and writes it back when any are given.
Record recovery_note(const std::string& mode,
                     const std::optional<std::string>& folder = std::nullopt,
                     const Record& values = Record::object());

// The shop's name as it stands in backup file names: trimmed, without the characters a
// Windows file name cannot hold (path separators among them) and control characters;
// "Varokan" when nothing is left.
std::string backup_shop_word(const std::string& business_name);

// Keeps the ".jpg" files of `dst` in step with those of `src`: new and changed pictures
// are copied with their file times, pictures gone from `src` lose their copy. Does
// nothing when `src` is not a folder; a file-system error ends it quietly.
void sync_images(const std::string& src, const std::string& dst);

}  // namespace varokan
