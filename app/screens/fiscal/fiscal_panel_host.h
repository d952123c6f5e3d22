// What the fiscal panel asks of the main window beyond its AppContext: this computer's fiscal
// manager, the background runner of register jobs, the resend of every unsent receipt, the
// till's badge and keyboard, and the window's timers.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "devices/fiscal/fiscal_manager.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Window;
}

namespace varokan::app {

class AppContext;

class FiscalPanelHost {
  public:
    virtual ~FiscalPanelHost() = default;

    // The main window, which owns the panels.
    virtual ui::Window& owner() = 0;

    // The fiscal manager of this computer and of the open store; errors (no store, a journal
    // that cannot be opened) reach the caller.
    virtual std::shared_ptr<fiscal::FiscalManager> _fiscal() = 0;

    // Runs `work` with the manager and the settings read now on a worker thread and hands its
    // result pair to `done` on the window thread; returns at once. A job that throws answers
    // (false, "Xəta: " + text). Settings that cannot be read raise here and start nothing.
    using Work = std::function<fiscal::FiscalResult(fiscal::FiscalManager&, const Record& cfg)>;
    virtual void _fiscal_run(Work work, std::function<void(const fiscal::FiscalResult&)> done) = 0;

    // Sends every unsent receipt again in the background, then calls `on_done`.
    virtual void _fiscal_retry_all(std::function<void()> on_done) = 0;

    // The unsent count on the till's badge, brought up to date (nothing without a badge).
    virtual void _fiscal_badge_refresh() = 0;
    // The keyboard back to the sale screen's search entry while the sale screen is live.
    virtual void _refocus_pos() = 0;

    // Runs `fn` `ms` from now as the window's timed job `job`; it outlives any panel.
    virtual std::string schedule(const std::string& job, int ms, ui::Callback fn) = 0;
};

// The main window's host of a context; null when the context is not the main window (no
// register to talk to).
std::shared_ptr<FiscalPanelHost> fiscal_panel_host_of(AppContext& ctx);

}  // namespace varokan::app
