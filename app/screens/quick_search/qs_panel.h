// The quick search panel: the result table with its key hints on the left (under the
// panel's own search bar, or a spacer when a page passes its own entry) and the detail card
// on the right, three fifths to two fifths of the width. 120 ms after a key is let go in the
// entry (the keys the panel handles itself aside) the search runs and fills the table
// under group headers; the first hit is selected and its card drawn. Up, Down, Page Up and
// Page Down move between hits while the keyboard stays in the entry; Enter, F2 and Insert
// act on the focused hit, searching at once first when none is focused (a scanner's code
// closed with Enter). On a page Escape empties the entry and searches at once; in the popup
// Escape is the popup's.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/screens/quick_search/qs_state.h"

namespace varokan::ui {
class Entry;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

// How long the search waits after the last key is let go.
inline constexpr int QS_WAIT_MS = 120;

// Builds the panel into `parent` (its grid row 0), searching from `entry`, or from a search
// bar of its own when `entry` is null; `popup` is the window holding it (null on a page).
std::shared_ptr<QsState> qs_build_panel(AppContext& ctx, ui::Widget* parent, ui::Entry* entry,
                                        ui::Widget* popup);

// The panel's handlers, as its bindings call them.
namespace qs_keys {
// The search now: the table, the first hit selected and its card.
void run(const std::shared_ptr<QsState>& st);
// A key let go in the entry: the search 120 ms later (not for the keys handled apart).
void changed(const std::shared_ptr<QsState>& st, const std::string& keysym);
// Moves the focused hit by `d` hits (headers skipped, clamped at both ends).
void move(QsState& st, int d);
// The card of the focused row (a header keeps the card as it is).
void sel_changed(QsState& st);
// The action `which` on the focused hit.
void act(std::shared_ptr<QsState> st, std::string which);  // copies: the action may end the page
}  // namespace qs_keys

// Keys that move about the entry or leave it, and so start no search.
bool qs_navigation_key(const std::string& keysym);

}  // namespace varokan::app
