// One line of a dashboard card (an optional dot, a text at the left, a value at the right,
// a 1 px separator under it, and a click that opens its target) and the dashboard's
// shortcuts: a short key that opens a screen with its filter ready, or a panel. A jump from
// the dashboard arrives with the filter ready.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// The shortcut keys with a meaning of their own; any other key is a view id.
inline constexpr const char* GO_OUT = "out";                  // stock screen, out of stock
inline constexpr const char* GO_LOW = "low";                  // stock screen, low stock
inline constexpr const char* GO_DEBTORS = "customers_debt";   // customers screen, debtors
inline constexpr const char* GO_EXPIRY = "expiry";            // the expiry panel
inline constexpr const char* GO_WINBACK = "winback";          // the win-back panel
inline constexpr const char* GO_PHONE_COUNTS = "mbcounts";    // the phones' stock counts

// Whether `what` leads somewhere for the signed-in user now: a key of a panel that exists,
// or a screen (the one a key's filter is for) that the user may open and that is built
// (a view still on its placeholder page is no target).
bool dash_target_ready(AppContext& ctx, const std::string& what);

// Opens the target of `what`: "out" and "low" the stock screen with its stock filter
// preset, "customers_debt" the customers screen on its debtors, "expiry" the expiry panel,
// "winback" the win-back panel on its lapsed customers, "mbcounts" the window of the stock
// counts phones sent,
// another key the screen of that view id when the user may open it. A key that leads
// nowhere (see dash_target_ready) does nothing.
void _dash_go(AppContext& ctx, const std::string& what);

// Adds one line to `card`. With `go`, a press on the line's free space or its value runs
// `_dash_go` with it and the value has the hand cursor; `link` draws the value as a link
// (accent colour, normal weight) instead of bold text.
void _dash_line(AppContext& ctx, ui::Widget* card, const std::string& label, const std::string& value,
                const std::optional<std::string>& dot = std::nullopt,
                const std::optional<std::string>& go = std::nullopt, bool link = false);

}  // namespace varokan::app
