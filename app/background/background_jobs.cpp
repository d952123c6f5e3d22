// The window's timed jobs: the background services started once at start-up (maker-panel
// ping, branch sync, owner's cabinet, web bonus page, cloud backup), run by the window's
// service ticks, and the schedule hook through which the start and every login set their
// delayed jobs.
//
// A service tick never stops its own schedule: whatever its work raises is dropped and the
// next tick is set one full interval later, so a failure is retried at the next tick.
#include "app/background/service_ticks.h"
#include "app/main_window.h"

namespace varokan::app {

namespace {

constexpr int PANEL_PING_FIRST_MS = 3000;
constexpr int BR_FIRST_MS = 90000;
constexpr int CABINET_FIRST_MS = 120000;
constexpr int BONUS_WEB_FIRST_MS = 180000;
constexpr int CLOUD_FIRST_MS = 300000;

// Whether `store` is a database of this computer (the shop's own or the demo shop), told by
// the store's class: a LAN client store is none.
bool own_database(const StoreInterface* store) { return store && !net::client_link(store); }

// Runs one tick's work; an error inside it is no concern of the schedule.
void run_dropping_errors(const ui::Callback& work) {
    try {
        work();
    } catch (...) {
        // Dropped on purpose: the next tick tries again.
    }
}

}  // namespace

void MainWindow::set_net_services(std::unique_ptr<NetServices> services) {
    net_ = std::move(services);
}

std::string MainWindow::_schedule(const std::string&, int ms, ui::Callback fn) {
    return after(ms, std::move(fn));
}

void ServiceTicks::_start_services() {
    // A LAN client leaves these to its server.
    if (!own_database(w_.shop_store())) return;
    w_._schedule("_panel_ping", PANEL_PING_FIRST_MS, [this] { _panel_ping(); });
    w_._schedule("_cloud_tick", CLOUD_FIRST_MS, [this] { _cloud_tick(); });
    w_._schedule("_cabinet_tick", CABINET_FIRST_MS, [this] { _cabinet_tick(); });
    w_._schedule("_br_tick", BR_FIRST_MS, [this] { _br_tick(); });
    w_._schedule("_bonus_web_tick", BONUS_WEB_FIRST_MS, [this] { _bonus_web_tick(); });
}

void ServiceTicks::_br_tick() {
    run_dropping_errors([this] { w_.net_services()._br_tick_work(); });
    w_._schedule("_br_tick", BR_TICK_MS, [this] { _br_tick(); });
}

void ServiceTicks::_cabinet_tick() {
    run_dropping_errors([this] { w_.net_services()._cabinet_send(); });
    w_._schedule("_cabinet_tick", CABINET_TICK_MS, [this] { _cabinet_tick(); });
}

void ServiceTicks::_bonus_web_tick() {
    run_dropping_errors([this] { w_.net_services()._bonus_web_send(); });
    w_._schedule("_bonus_web_tick", BONUS_WEB_TICK_MS, [this] { _bonus_web_tick(); });
}

void ServiceTicks::_cloud_tick() {
    run_dropping_errors([this] { w_.net_services()._cloud_backup(); });
    w_._schedule("_cloud_tick", CLOUD_TICK_MS, [this] { _cloud_tick(); });
}

void ServiceTicks::_panel_ping() {
    bool again = true;
    run_dropping_errors([this, &again] {
        if (w_.access()._is_demo()) return;  // the demo shop sends nothing but keeps the chain
        if (!own_database(w_.shop_store())) {
            again = false;  // on a LAN client the chain ends
            return;
        }
        w_.net_services()._panel_ping_send();
    });
    if (again) w_._schedule("_panel_ping", PANEL_PING_MS, [this] { _panel_ping(); });
}

}  // namespace varokan::app
