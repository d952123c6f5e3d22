// Cancelling a confirmed goods receipt and re-activating a cancelled one from a list of
// receipts: each asks first, lets the store do the work and decide whether it is allowed
// (the right and the receipt's state are checked there, for the signed-in user), shows the
// store's refusal unchanged in a "Qaimə" warning, and then has the caller's list read again.
//
// Window thread only.
#pragma once

#include <string>

#include "ui/tcl.h"

namespace varokan::app {

class AppContext;

// Asks "Qaiməni ləğv et" and cancels the receipt `rid`; `refresh` runs after the attempt,
// refused or not, and not when the user answers No or the receipt is gone.
void _recv_cancel(AppContext& ctx, const std::string& rid, const ui::Callback& refresh);

// Asks "Yenidən aktiv et" and re-activates the cancelled receipt `rid`; `on_done` (the
// caller's list refresh, may be empty) runs after the attempt as above.
void _recv_restore(AppContext& ctx, const std::string& rid, const ui::Callback& on_done = {});

}  // namespace varokan::app
