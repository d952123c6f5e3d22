// The jobs that talk to the maker's services and the branch network
// (app/background/background_jobs.cpp), scheduled through the window's `_schedule` under
// the name of the operation each runs; their work is the window's network services. The
// window holds one.
//
// Window thread only.
#pragma once

namespace varokan::app {

class MainWindow;

class ServiceTicks {
  public:
    explicit ServiceTicks(MainWindow& window) : w_(window) {}
    // Started once at start-up on a computer with its own database (never on a LAN
    // client): the panel ping after 3 s, the branch tick after 90 s, the cabinet tick after
    // 2 min, the web bonus tick after 3 min and the cloud tick after 5 min.
    void _start_services();
    // Each tick runs its work, drops any error the work raises, and schedules itself again
    // one full interval later, also after a failure.
    void _br_tick();
    void _cabinet_tick();
    void _bonus_web_tick();
    void _cloud_tick();
    // The maker-panel ping, every PANEL_PING_MS: while the demo shop is open it only
    // schedules the next ping; on a LAN client the chain ends.
    void _panel_ping();

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
