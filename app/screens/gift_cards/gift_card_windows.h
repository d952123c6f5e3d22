// The gift cards screen's windows, each opened for a card and returning at once (the
// history box once it is closed), and the refresh of the screen's list that every change
// calls and that does nothing while the list is not on screen.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/screens/gift_cards/gift_card_actions.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

// Refills the gift cards list and its totals; nothing when the list is not shown.
void _gift_refresh(AppContext& ctx);
// The information box of card `code` (any writing of it): its figures and every move;
// nothing for a code without a card.
void _gift_history(AppContext& ctx, const std::string& code);
// Prints the slip of sold card `card` on this computer's receipt printer: styled ESC/POS
// with the code as a barcode when the print mode is ESC/POS and raw printing works, else
// the plain text form. A failure is told in a box; nothing else changes.
void _gift_print_slip(AppContext& ctx, const Record& card);
// The sale window of unsold card `card`, in the user's open shift (without one a warning
// and no window); `on_done` after a completed sale.
void _gift_sell_dialog(AppContext& ctx, const Record& card, std::function<void()> on_done = {});
// The screen's hooks as the real windows: the list refresh, the sale window, the history,
// the slip and the till's message line.
GiftScreenHooks gift_screen_hooks(AppContext& ctx);

}  // namespace varokan::app
