// The reservation and wish list windows as the rest of the program opens them: the new
// reservation dialog, the reservations panel, the wish list entry and the wish list
// window, each with the real services of the window `ctx`; and the product screen's
// entries for them.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// Whether reservations are offered here: the service login, or the feature "reserve" not
// switched off; false when that cannot be told.
bool reservations_on(AppContext& ctx);
// The new reservation dialog, for `product` when it is a record; `on_done` after a record.
void _reserve_new(AppContext& ctx, const Record& product = nullptr, std::function<void()> on_done = {});
void _reserve_panel(AppContext& ctx);
// The wish list entry, its name taken from the till search text `search` where it fits.
void _wish_add_dialog(AppContext& ctx, const std::string& search);
void _wish_list_dialog(AppContext& ctx);
// Puts the reservation entries into the product screen's windows.
void install_reservation_windows(AppContext& ctx);

}  // namespace varokan::app
