/*
 * At most one extra copy runs in the process at a time: the automatic and the by-hand path claim
 * the same flag, and a caller that finds it taken gives up at once instead of queueing. The
 * automatic path copies on a detached thread and drops the result, while the by-hand path copies
 * on its caller's thread and turns the outcome into a record for the user.
 */
#include "app/lifecycle/extra_backup_start.h"

#include <atomic>
#include <thread>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "store/backups.h"
#include "store/data_store.h"

namespace varokan::app {

namespace {

std::atomic<bool>& copy_running() {
    static std::atomic<bool> running{false};
    return running;
}

}  // namespace

bool start_extra_copy(const std::string& mode, const std::string& db_path,
                      std::function<void()> done) {
    // The exchange sets the flag and reads its former value in one step, so of two simultaneous
    // callers only one sees false and goes on.
    if (copy_running().exchange(true)) return false;
    std::thread([mode, db_path, done = std::move(done)] {
        // The outcome is not shown: the backups page's time of the last copy is its trace.
        copy_to_extra_folder_in_background(mode, db_path);
        if (done) done();
        copy_running() = false;
    }).detach();
    return true;
}

bool run_as_extra_copy(const std::function<void()>& copy) {
    if (copy_running().exchange(true)) return false;
    try {
        copy();
    } catch (...) {
        // Cleared before the exception travels on; a flag left set would refuse later copies until
        // the program restarts.
        copy_running() = false;
        throw;
    }
    copy_running() = false;
    return true;
}

Record extra_copy_by_hand(const std::string& mode, const std::string& db_path,
                          const std::optional<std::string>& file) {
    std::optional<std::pair<bool, std::string>> copied;
    if (!run_as_extra_copy([&] { copied = copy_to_extra_folder_in_background(mode, db_path, file); }))
        return Record{{"ok", false}, {"text", "başqa əlavə nüsxə hələ yazılır"}};
    if (!copied) return Record{{"ok", false}, {"text", "baza faylı indi məşğuldur"}};
    return Record{{"ok", copied->first}, {"text", copied->second}};
}

void LanServerServices::_extra_backup_async() {
    // Only the computer that holds the database copies it; a LAN till's store is no DataStore.
    auto* db = dynamic_cast<DataStore*>(w_.shop_store());
    if (!db || db->extra_backup_dir().empty()) return;
    start_extra_copy(db->mode(), db->db_path());
}

}  // namespace varokan::app
