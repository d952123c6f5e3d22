// The daily encrypted copy of the database on the maker's site: the timer's check every 30
// minutes sends at most one copy a calendar day, closing a shift and the backups page send
// one forced. Only the computer that holds an encrypted, undamaged database sends (not the
// demo shop, not a LAN client). The copy is made on a worker through a connection of its
// own into a private folder (mode 0700, a random name) under a name of this edition and
// process, sent, and removed with its journal whatever happened; the window thread only
// decides, starts, polls every 700 ms and records the outcome in `cloud_last`/`cloud_err`.
//
// Window thread only (the worker touches neither the store nor this object).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/background/upload_slot.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

// Why no copy can be sent from the computer whose store is `store`, or none.
std::optional<std::string> cloud_problem(StoreInterface* store);

// The state of the cloud copy as the backups page shows it: its text and colour (`muted`
// is the design's muted text colour).
struct CloudState {
    std::string text, color;
};
CloudState cloud_status_text(StoreInterface* store, const std::string& muted);

class CloudBackupRun {
  public:
    using Done = std::function<void(bool ok, const std::string& text)>;
    // cloud_upload's form: (copy path, edition, day "YYYY-MM-DD", shop) → (ok, text).
    using Uploader = std::function<std::pair<bool, std::string>(
        const std::string& path, const std::string& app, const std::string& day,
        const std::string& shop)>;
    using JobStarter = std::function<std::shared_ptr<BackgroundJob>(BackgroundJob::Work)>;

    struct Host {
        std::function<StoreInterface*()> store;
        std::function<void(int ms, std::function<void()> fn)> schedule;
        Uploader upload;   // the maker site's cloud_upload when empty
        JobStarter start;  // a BackgroundJob when empty
    };

    static constexpr int POLL_MS = 700;
    static constexpr size_t TEXT_CHARS = 300;

    explicit CloudBackupRun(Host host);

    // Starts a run when allowed and due; `force` skips the once-a-day rule. `on_done` marks
    // a run by hand: it alone hears a refusal, and it hears the outcome; it is not called
    // when an unforced run finds today's copy already made.
    void _cloud_backup(bool force = false, Done on_done = {});

    bool busy() const { return slot_.busy(); }

    // The temporary copy's file name for `mode` in this process: "vr_cloud_<mode>_<pid>.db".
    static std::string copy_name(const std::string& mode);

  private:
    Host host_;
    UploadSlot slot_;  // busy: _cloud_busy
};

}  // namespace varokan::app
