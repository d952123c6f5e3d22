// The blank start screen's shortcuts into other screens: its two stock tiles ("Az qalan",
// "Qurtaran") and the rows of its reminder list ("🔔  Bu günün xatırlatmaları").
//
// All navigation goes through the window's own, which refuses a screen the user may not
// open with its warning.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// Opens the stock screen filtered to `flt` ("Aşağı stok", "Tükənmiş") for a user allowed
// it, else the goods screen, which has no stock filter. The filter is left for the stock
// screen only while it opens, so that it never waits to surprise a later opening.
void _home_open_stock(AppContext& ctx, const std::string& flt);

// Opens what a reminder record (`key`, `icon`, `level`, `n`, `text`) stands for, by its
// `key`: "expiry" the expiry window for 7 days (whatever its level), "cust_late" the
// customers, "sup_late" the suppliers and "shift_open" the shifts screen. Any other key,
// or none, does nothing; so does "br_tr" (branch transfers waiting) until there is a
// branches window to open on its transfers. A failure to open is shown in an error box titled
// "Xatırlatma".
void _home_reminder_open(AppContext& ctx, const Record& r);

}  // namespace varokan::app
