// Which newer version this computer should move to, and the once-a-day notice that tells an
// Admin about it. Three sources meet in the target: the version the maker's panel announced
// (meta `update_info`), the release the maker's site offers for download (meta
// `update_release`) and, on a LAN client, the version the shop's server runs. Nothing here
// downloads anything.
//
// Threads: the window thread (the notice opens boxes and the panel through its host).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::update {

// What the target is worked out from; the stored texts as they are (empty when unset).
struct TargetSources {
    std::string mine;            // the running version of this edition
    std::string update_info;     // JSON of the announcement: version, message, url
    std::string update_release;  // JSON of the site's release: id, version, notes, size, date
    // The server's version on a LAN client; none on a computer that holds the database.
    std::optional<std::string> server_version;
};

// The update target: {version, message, url, the announcement's other fields, release (the
// accepted site release or null), server_newer (only when true)}; null when nothing is newer
// than `mine`. Unreadable stored JSON counts as an empty record. When the announcement is
// newer than the site's release, the target keeps the announcement's version and text and
// still carries the release, which the panel offers and the update window installs as its
// own version.
Record upd_target(const TargetSources& sources);

// The text of the "Yeni versiya" box for a target without a download: the versions, the
// announcement and its address when given, then the maker's contact text.
std::string notice_text(const Record& target, const std::string& running,
                        const std::string& contact);

// What the notice asks of the program.
class NoticeHost {
  public:
    virtual ~NoticeHost() = default;
    virtual bool is_admin() = 0;
    virtual Record target() = 0;           // upd_target of the stored records, now
    virtual std::string running() = 0;     // the running version
    virtual std::string today() = 0;       // the local date, YYYY-MM-DD
    virtual std::string shown() = 0;       // meta update_shown, "" when unset
    virtual void set_shown(const std::string& value) = 0;  // may throw; the notice goes on
    virtual void news_popup() = 0;
    virtual void news_mark_popped() = 0;
    virtual void news_prefetch_then_panel() = 0;  // the prefetch, then the maker panel
    virtual std::string contact_text() = 0;
    virtual void info(const std::string& title, const std::string& text) = 0;
};

// The notice: nothing for a user who is not an Admin; the news popup when nothing is due
// (no target, or this version shown today); otherwise records "version|today" and opens the
// maker panel for a target with a download or a newer server, or the "Yeni versiya" box.
void update_notice(NoticeHost& host);

inline constexpr const char* NOTICE_TITLE = "Yeni versiya";

}  // namespace varokan::update
