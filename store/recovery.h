// Recovery of an edition database that has vanished: telling that it vanished, finding the
// copies of it on this computer and on the removable media mounted now, and putting the
// chosen one (or nothing, for an empty start) in its place.
//
// Threads: the window thread of the start-up, while no store of the edition is open in this
// process. Files only; nothing is kept between calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {

// The folder searched on each removable medium, at its root.
extern const char* const RECOVERY_FOLDER;  // "Varokan_nusxe"
// Why the start-up does not let an empty database be made.
extern const char* const RECOVERY_REASON;

// One copy found: its path, the label of the place ("Bu kompüter", "Əlavə qovluq",
// "Disk " and the medium's name), its summary (backup_summary) and its modification time in
// seconds since the epoch.
struct RecoveryCandidate {
    std::string path;
    std::string where;
    Record info;
    double mtime = 0;
};

// A place searched and its label.
struct RecoveryPlace {
    std::string folder;
    std::string where;
};

// The places searched for edition `mode`, in order: the data folder's `backups`, the
// recovery note's extra folder, and "Varokan_nusxe" on each medium mounted now that is not
// one of the places before it (by canonical path).
std::vector<RecoveryPlace> recovery_places(const std::string& mode);

// Every readable copy of edition `mode` in those places (the edition's database file
// itself and other editions' copies left out), newest last sale first, then newest file.
// A file that vanishes while it is looked at raises std::filesystem::filesystem_error.
std::vector<RecoveryCandidate> recovery_candidates(const std::string& mode);

// Puts the copy `src` in place of edition `mode`'s database file, or only clears the place
// when `src` is empty or nothing. A file in the way moves into `backups` as
// "zedeli_{mode}_{stamp}.db" (a counter after the stamp when that name is taken), its
// -wal/-shm/-journal beside it under that name; the copy is written to a temporary file and
// renamed into place. Nothing on success, else "Fayl köçürülmədi: " and the system's reason.
std::optional<std::string> recovery_install(const std::string& mode,
                                            const std::optional<std::string>& src);

// RECOVERY_REASON when edition `mode`'s database file is missing on a computer that had
// one (its recovery note says so, or a copy of it is found); nothing otherwise. Moves and
// writes nothing.
std::optional<std::string> db_needs_recovery(const std::string& mode);

}  // namespace varokan
