// What the dashboard page keeps between its builds: the kept page's reuse key and build
// time, the live check's last signature and whether its timer is pending, and the one-shot
// filters and figures it hands to other screens.
//
// Window thread only.
#pragma once

#include "store/record.h"

namespace varokan::app {

struct DashPageState {
    // The kept page may be shown again while the pair (view signature, user name) is this
    // one and it is younger than DASH_REUSE_SEC by the window's clock.
    Record vkey = nullptr;
    double built = 0;
    // The last seen `dashboard_signature`; null when it could not be read.
    Record sig = nullptr;
    bool live_on = false;  // a live check is pending
    // Today's returns (`returns_summary` of the day), replaced at every build; the
    // cash-desk row reads its `count_by_terminal` and `by_terminal`. Null before the first.
    Record today_returns = nullptr;
    // One-shot: the customers screen opens on its debtors filter and clears it.
    bool cust_preset_debtors = false;
};

}  // namespace varokan::app
