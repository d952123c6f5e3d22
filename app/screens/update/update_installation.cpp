/*
 * Runs a package installation off the window thread and reports its end on it. Preparation comes
 * first and can call the whole thing off; then a worker installs while a timer polls it, and the
 * outcome is either a recorded failure or a restart. One shared state object travels through the
 * timers and lives until the last has run.
 */
#include "app/screens/update/update_installation.h"

#include <exception>
#include <memory>
#include <utility>

#include "app/background/background_work.h"
#include "update/release_check.h"

namespace varokan::app {

namespace {

struct Installing {
    InstallRun run;
    std::string version;
    std::unique_ptr<BackgroundJob> job;
};

void finish(const std::shared_ptr<Installing>& st) {
    const Record& out = st->job->result();
    if (out.contains("err")) {
        update::install_failed(st->run.steps, st->version, out["err"].get<std::string>());
        return;
    }
    try {
        // Returning normally needs nothing more here; an exception becomes an error box.
        st->run.restart();
    } catch (const std::exception& e) {
        st->run.steps.error(e.what());
    }
}

void poll(const std::shared_ptr<Installing>& st) {
    if (st->job->running()) {
        // Each timer fires once, so a running job is asked again by a new one.
        st->run.after(INSTALL_POLL_MS, [st] { poll(st); });
        return;
    }
    finish(st);
}

}  // namespace

void update_install(InstallRun run, const update::UpdateResult& checked, const Record& rel) {
    auto st = std::make_shared<Installing>();
    st->run = std::move(run);
    st->version = field(rel, "version");
    if (!update::prepare_install(st->run.steps, st->run.running_version, st->version)) return;
    if (st->run.status) st->run.status(INSTALLING_TEXT);
    // The values are copied into the worker's function, so it shares no state with the window
    // thread.
    st->job = std::make_unique<BackgroundJob>(
        [path = checked.text, sha = checked.sha256, size = checked.size, cmd = st->run.command] {
            update::install_package(path, sha, size, cmd);
            return Record{{"ok", true}};
        });
    st->run.after(INSTALL_POLL_MS, [st] { poll(st); });
}

}  // namespace varokan::app
