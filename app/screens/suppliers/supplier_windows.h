// The windows that start from the suppliers screen, as the screen and the windows that
// change supplier data reach one another. Each opens over the main window and returns at
// once; the window keeps itself while it is open.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// Fills the suppliers screen of `ctx` anew: from the store when `reload`, else from the rows
// read last, narrowed to the search text. Does nothing when that screen's table no longer
// exists, so windows that outlive the screen may call it at any time.
void _suppliers_refresh(AppContext& ctx, bool reload = true);

// Asks whether to delete the supplier `sid` (shown as `name`), deletes it and refreshes the
// suppliers screen; a supplier with documents is refused with the store's message.
void _supplier_delete(AppContext& ctx, const Record& sid, const std::string& name);

// The payment dialog "Firmaya ödəniş", with the supplier `sid` chosen (null, or a supplier
// that is not active: the first active one). With no active supplier only a message box.
void _supplier_payment_dialog(AppContext& ctx, const Record& sid = nullptr);

// The payments of the supplier `sid`, where an administrator corrects or deletes them.
void _supplier_payments_window(AppContext& ctx, const Record& sid);

// Loads suppliers, with or without their opening debts, from a spreadsheet the user picks;
// administrators only.
void _import_supplier_debts(AppContext& ctx);

}  // namespace varokan::app
