// A database file that fails its integrity check. The store opens such a file for reading
// only and writes nothing to it; before anything could replace it, its bytes are copied
// aside beside it; and the user is told which file it is and which copy to restore.
//
// Threads: any thread; files only, no shared state (the store calls it on its own thread as it
// opens).
#pragma once

#include <optional>
#include <string>

#include "store/backups.h"

namespace varokan {

// What was found about a damaged database file, for the user's message.
struct DamageReport {
    std::string db_path;
    std::optional<std::string> aside;   // the copy set aside; nothing when it could not be made
    std::optional<FoundBackup> newest;  // the newest copy of the edition that passes the check
};

// Copies the damaged file at `db_path`, and its write-ahead log when it has one, byte for
// byte to "zedeli_{mode}_{stamp}.db" in the same folder (stamp: the local time as
// YYYYmmdd_HHMMSS; "-wal" after the name for the log). The file itself is only read. When an
// earlier copy beside it holds exactly the same bytes, that copy's path is given and nothing
// is written, so a file that stays damaged is copied once. Nothing when the copy could not be
// made (a full disk, no right to write there); no half copy is left then.
std::optional<std::string> set_aside_damaged(const std::string& db_path, const std::string& mode);

// The message for the user: the file, that nothing is written to it, its copy and the newest
// sound backup (or that there is none). `readable` false: the file could not be read as a
// database at all (damaged, or encrypted under another installation's key).
std::string damage_message(const DamageReport& report, bool readable);

// The refusal of every write to the damaged file at `db_path`.
std::string damaged_write_refusal(const std::string& db_path);

}  // namespace varokan
