// The main window's side of the update: opening the update window for a release, its
// installation with the window's store, cart and dialogs, the update target from the stored
// records and the update notice.
#include <cstdlib>
#include <exception>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/update/update_installation.h"
#include "app/screens/update/update_window.h"
#include "net/client_link.h"
#include "net/remote_store.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "update/update_install.h"
#include "update/update_target.h"

namespace varokan::app {

namespace {

// A key that was never stored reads as empty text, through the default given here.
std::string text_of_meta(MainWindow& w, const std::string& key) {
    return text_of(w._get_meta(key, ""));
}

// A mode without a row in APP_TITLES is shown by its own key instead of failing the lookup.
std::string edition_title(const std::string& mode) {
    const auto it = APP_TITLES.find(mode);
    return it == APP_TITLES.end() ? mode : it->second;
}

// After a good install, with the store closed: the installed program in this one's place.
// When it cannot start, the new version is installed all the same; the user opens it.
[[noreturn]] void restart_installed(MainWindow& w) {
    // The store is already closed here, so the old program cannot go on: a failed start is only
    // reported, and the exit below follows.
    try {
        update::start_in_place({update::running_program_path()});
    } catch (const std::exception& e) {
        w.dialogs().error(update::INSTALL_TITLE,
                          std::string("Yeni versiya quraşdırıldı, amma işə düşmədi: ") + e.what() +
                              "\nProqramı yenidən açın.");
    }
    // Ends the process at once, without destructors or atexit handlers; whatever must reach the
    // disk has to be finished by the restart step before this call.
    std::_Exit(0);
}

// Gathers what the installation needs from this window as callbacks. They hold the main window by
// reference and look the store up again when they run, so they follow a store replaced in the
// meantime; holds_database alone is settled here.
update::InstallSteps install_steps(MainWindow& w, UpdateWindow& win) {
    update::InstallSteps s;
    StoreInterface* store = w.shop_store();
    s.holds_database = dynamic_cast<DataStore*>(store) != nullptr;
    s.backup = [&w] { return w.shop_store()->backup(true); };
    Dialogs& over = w.dialogs().over(&win);
    s.ask = [&over](const std::string& q) { return over.ask_yes_no(update::INSTALL_TITLE, q); };
    // Every open sale is lost with the program, the held ones too.
    s.cart_lines = [&w] {
        // One count per sale, added up: sales of 3, 0 and 2 lines give 5. It is counted when
        // asked, so lines added while the update window was open are included.
        const std::vector<size_t> lines = w.till().sale_cart_lines(w.cart);
        return std::accumulate(lines.begin(), lines.end(), size_t{0});
    };
    // The update window's own audit callback skips the row when no store is open; this one throws,
    // so the installation learns that its row was not written.
    s.audit = [&w](const std::string& action, const std::string& details) {
        if (!w.shop_store()) throw std::runtime_error("Verilənlər bazası açıq deyil");
        w.shop_store()->audit(action, details);
    };
    s.error = [&over](const std::string& text) { over.error(update::INSTALL_TITLE, text); };
    return s;
}

// The callbacks capture the main window and the update window's alive token, not the local `run`,
// which is moved away in the last step.
void install_from(MainWindow& w, UpdateWindow& win, const update::UpdateResult& checked) {
    InstallRun run;
    run.steps = install_steps(w, win);
    run.running_version = app_version(w.mode());
    run.after = [&w](int ms, std::function<void()> fn) { w.after(ms, std::move(fn)); };
    // The installation can outlast the window, so the token is tested before `win` is touched;
    // once it has expired the text is dropped.
    run.status = [alive = win.alive(), &win](const std::string& text) {
        if (!alive.expired()) win.show_status(text);
    };
    run.command = w.update_world.command;
    // The order matters: pending store work is finished while the store is still there, then the
    // store is taken from the window and destroyed, and only then does the restart run, so that
    // the new process finds it closed.
    run.restart = [&w] {
        w._finish_store_work();
        std::unique_ptr<StoreInterface> closed = w.replace_store(nullptr);
        closed.reset();
        if (w.update_world.restart) {
            w.update_world.restart();
            return;
        }
        restart_installed(w);
    };
    update_install(std::move(run), checked, win.release());
}

// The update notice's questions, answered by the window.
class WindowNotice final : public update::NoticeHost {
  public:
    explicit WindowNotice(MainWindow& w) : w_(w) {}
    bool is_admin() override { return w_._is_admin(); }
    Record target() override { return w_._upd_target(); }
    std::string running() override { return app_version(w_.mode()); }
    std::string today() override { return iso_date(now()); }
    std::string shown() override { return text_of_meta(w_, "update_shown"); }
    void set_shown(const std::string& v) override { w_._set_meta("update_shown", v); }
    void news_popup() override { w_.maker_panel()._news_popup(); }
    void news_mark_popped() override { w_.maker_panel()._news_mark_popped(); }
    void news_prefetch_then_panel() override {
        // The callback takes the main window, not `this`: the WindowNotice lives on the stack of
        // _update_notice() and may be gone when the prefetch ends.
        MainWindow& w = w_;
        w.maker_panel()._news_prefetch([&w] { w.maker_panel()._vr_panel(); });
    }
    std::string contact_text() override { return w_.maker_panel()._vendor_contact_text(); }
    void info(const std::string& title, const std::string& text) override {
        w_.dialogs().info(title, text);
    }

  private:
    MainWindow& w_;
};

}  // namespace

void MainWindow::_update_start(const Record& rel) {
    if (!_is_admin()) return;
    const bool installed = update_world.installed
                               ? update_world.installed()
                               : update::installed_path(update::running_program_path());
    if (!installed) {
        dialogs().info("Yeniləmə",
                       "Avtomatik yeniləmə yalnız quraşdırılmış proqramda işləyir.");
        return;
    }
    update::ReleaseAsk ask;
    ask.app = mode_;
    ask.version = field(rel, "version");
    ask.release_id = member(rel, "id");
    ask.machine = net::machine_id();
    ask.current = app_version(mode_);
    // The four empty slots are start, audit, install and after, in the order of the struct's
    // fields. They are filled below before the host is moved into the window, whose constructor
    // already starts the job.
    UpdateWindowHost host{look(), edition_title(mode_), ask, offered_size(rel), {}, {}, {}, {}};
    host.start = [folder = update_world.folder](const update::ReleaseAsk& a, std::uint64_t size) {
        return update::start_update_job(a, size, folder);
    };
    host.audit = [this](const std::string& action, const std::string& details) {
        if (store) store->audit(action, details);
    };
    host.install = [this](UpdateWindow& win, const update::UpdateResult& checked) {
        install_from(*this, win, checked);
    };
    host.after = [this](int ms, std::function<void()> fn) { after(ms, std::move(fn)); };
    make<UpdateWindow>(std::move(host), rel);
}

// With no store open both casts give null, and server_version keeps its default.
Record MainWindow::_upd_target() {
    update::TargetSources s;
    s.mine = app_version(mode_);
    s.update_info = text_of_meta(*this, "update_info");
    s.update_release = text_of_meta(*this, "update_release");
    // Only a LAN client asks what its server runs; a computer with the database never does.
    if (!dynamic_cast<DataStore*>(store.get()))
        if (auto* remote = dynamic_cast<net::RemoteStore*>(store.get()))
            s.server_version = remote->link().server_version();
    return update::upd_target(s);
}

void MainWindow::_update_notice() {
    WindowNotice host(*this);
    update::update_notice(host);
}

}  // namespace varokan::app
