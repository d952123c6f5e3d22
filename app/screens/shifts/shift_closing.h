// Closing a shift, the cashier's end of the day: the cash counted in the drawer, the
// difference, the unsent fiscal receipts, the close in the store, the register's Z, the
// cash moved to the safe, the backups, and 200 ms later the side menu and the shifts
// screen rebuilt with the Z report of the closed shift over them.
//
// Window thread only; each question is a modal dialog.
#pragma once

#include <memory>

#include "store/record.h"

namespace varokan::app {

class AppContext;
class ShiftHost;

// How long after the close the screen is rebuilt and the Z report opens.
inline constexpr int SHIFT_REBUILD_MS = 200;

// Runs the whole closing of the open shift `shift` (the signed-in user's own, or for an
// administrator another user's) and returns when its dialogs are done; the refresh
// follows by the host's timer. Every exit before the store's close leaves the shift open
// and nothing written; after it the shift stays closed whatever the register, the safe
// or the backups do. Errors of the store reach the caller.
void close_shift_dialog(AppContext& ctx, const std::shared_ptr<ShiftHost>& host, const Record& shift);

// After the close: asks how much of the counted cash goes into the safe and moves it
// there, setting `to_safe` in the closed shift's `summary` when it was written.
void move_to_safe(AppContext& ctx, Record& closed, double counted);

}  // namespace varokan::app
