// The two meta keys in which a background upload to the maker's site leaves its outcome:
// `<last>` the local time of the last success (ISO text to the second), `<err>` empty after
// a success, else the failure's time as "dd.mm.yyyy HH:MM", " — " and its text. The cloud
// copy keeps them under `cloud_last`/`cloud_err`, the owner's cabinet under
// `cab_last`/`cab_err`; the backups page shows both.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan {
class DataStore;
class StoreInterface;
}

namespace varokan::app {

struct UploadKeys {
    const char* last;
    const char* err;
};

inline constexpr UploadKeys CLOUD_KEYS{"cloud_last", "cloud_err"};
inline constexpr UploadKeys CABINET_KEYS{"cab_last", "cab_err"};

// `store` when it is this computer's own database (a standalone computer or the LAN
// server, the demo shop too), null for a LAN client's store or none: only the computer that
// holds the database uploads, copies or restores it.
DataStore* database_here(StoreInterface* store);

// Writes the outcome (ok, text) under `keys`; a failure keeps the time of the last success.
// An error while writing is dropped: the keys are a report, not the work.
void record_upload_outcome(StoreInterface& store, UploadKeys keys, bool ok,
                           const std::string& text);

// A stored ISO time shown as "dd.mm.yyyy HH:MM"; a text that reads as no time, unchanged.
std::string shown_upload_time(const std::string& iso);

}  // namespace varokan::app
