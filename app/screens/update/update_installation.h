// Installing a downloaded, checked release from the update window: the steps before it
// (database copy, unsold cart, the audit row "Proqram yenilənir", update/update_install.h),
// then "pkexec apt-get install -y" of the package on a worker after the file was checked
// once more, and after a good install the installed program in this one's place. A failed
// install leaves the row "Yeniləmə alınmadı" beside "Proqram yenilənir" and an error box;
// the program goes on.
//
// Threads: `update_install` and every callback of `InstallRun` on the window thread; only
// the install command runs on the worker, and it touches no widget and no database.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"
#include "update/installer_download.h"
#include "update/update_install.h"
#include "update/update_job.h"

namespace varokan::app {

// What the installation asks of the program.
struct InstallRun {
    update::InstallSteps steps;  // questions and boxes over the update window
    std::string running_version;
    // A timer of the main window, which outlives the update window.
    std::function<void(int ms, std::function<void()>)> after;
    // A line of the update window while the install runs; it may be gone by then.
    std::function<void(const std::string&)> status;
    // How the install command is run (the real child process unless a test's).
    update::CommandRunner command = update::run_command;
    // After a good install: closes the store and starts the installed program in place of
    // this process; returns only when that failed, its message then shown.
    std::function<void()> restart;
};

inline constexpr int INSTALL_POLL_MS = 300;
inline constexpr const char* INSTALLING_TEXT =
    "Quraşdırılır — administrator icazəsini təsdiqləyin…";

// Runs the installation of the package `checked` names (its path, digest and size) for the
// release record `rel` (its `version` read). Returns at once; the rest follows on timers.
void update_install(InstallRun run, const update::UpdateResult& checked, const Record& rel);

}  // namespace varokan::app
