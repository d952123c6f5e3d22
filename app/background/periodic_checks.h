// The window's two light timers that keep a long-running window true to a database that
// others change (app/background/periodic_checks.cpp): the external-change check (every
// computer) and the offline band watch (a LAN client). What they read of the store and the
// band they update are the window's; the window holds one.
//
// Window thread only.
#pragma once

#include <cstdint>

#include "store/record.h"

namespace varokan::app {

class MainWindow;

class PeriodicChecks {
  public:
    explicit PeriodicChecks(MainWindow& window) : w_(window) {}
    // The screens for which a LAN client asks the server for news on every third tick.
    static const Texts& _EXT_VIEWS();
    static constexpr int EXT_FIRST_MS = 6000;
    static constexpr int EXT_EVERY_MS = 4000;
    static constexpr int OFFLINE_EVERY_MS = 3000;
    // One tick of the external-change check; always schedules the next one.
    void _ext_sync();
    // One tick of the offline band watch; the first tick that finds no LAN client store
    // ends it.
    void _offline_watch();
    int64_t _ext_n = 0;     // ticks of the external-change check that reached the client step
    int64_t _off_pend = 0;  // queued offline sales seen by the previous band tick

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
