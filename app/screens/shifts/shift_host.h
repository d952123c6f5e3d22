// What the shifts screen, the shift-opening panel and the closing of a shift ask of the
// main window beyond their AppContext: the side menu, the shift-opening panel, the fiscal
// register's day and its unsent receipts, the backups and the window's timers.
//
// Window thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::app {

class MainWindow;

class ShiftHost {
  public:
    virtual ~ShiftHost() = default;

    // Rebuilds the side menu (its user card shows whether the user's shift is open).
    virtual void _build_sidebar() = 0;
    // The shift-closed panel in the page area; opening the shift goes on to `after`.
    virtual void _show_open_shift_panel(const std::string& after) = 0;

    // Fiscal sending is on for this edition and computer (never fails).
    virtual bool _fiscal_on() = 0;
    // The number of this computer's fiscal receipts the register has not taken; errors
    // of the fiscal journal reach the caller.
    virtual size_t fiscal_unsent() = 0;
    // The fiscal register window.
    virtual void _fiscal_panel() = 0;
    // Opens (true) or closes with its Z report (false) the register's day in the
    // background and returns at once; nothing when fiscal sending is off. The answer is
    // shown when it comes.
    virtual void _fiscal_shift(bool opening) = 0;
    // Closes the register's day with its Z report for the shift `closed_shift` just closed,
    // whoever's it was, once per shift, in the background; nothing when fiscal sending is off.
    virtual void _fiscal_z(const Record& closed_shift) = 0;

    // The copy to the extra backup folder and the cloud copy (`force`: even when today's
    // copy was made), both in the background.
    virtual void _extra_backup_async() = 0;
    virtual void _cloud_backup(bool force) = 0;

    // Runs `fn` `ms` from now as the window's timed job `job`.
    virtual std::string schedule(const std::string& job, int ms, ui::Callback fn) = 0;
};

class AppContext;

// The window's side of the shift screens (app/screens/shifts/shift_host_window.cpp).
std::shared_ptr<ShiftHost> window_shift_host(MainWindow& window);
// The host of a context: the window's when the context is the main window; otherwise one
// that does nothing (no side menu, no fiscal register, no backups) and runs its timed jobs
// on the Tk timer.
std::shared_ptr<ShiftHost> shift_host_of(AppContext& ctx);

}  // namespace varokan::app
