// What a key of the main window asks of the screen shown now. The window's key table hands
// each key on under its action's name (ScreenKey in app/screen.h); a screen reads the name
// back into the action and answers the ones it owns. The one table of names is here.
//
// Threads: any thread; the table is constant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varokan::app {

enum class ScreenAction {
    // The sale screen's keys.
    Search,    // "search" (F2)
    Checkout,  // "checkout" (F5)
    Return,    // "return" (F9)
    Discount,  // "discount" (F6)
    Customer,  // "customer" (F7)
    Hold,      // "hold" (F8)
    Price,     // "price" (F3)
    Products,  // "products" (F1)
    Payout,    // "payout" (F10)
    Debt,      // "debt" (F11)
    Unit,      // "unit" (Ctrl+U, retail edition only)
    Pay,       // "pay" (F4, F12, KP_Add, KP_Subtract)
    CashIn,    // "cashin" (Ctrl+M)
    Wish,      // "wish" (Ctrl+Q)
    // The product, stock and receiving screens: "insert" (Insert, no modal dialog open).
    Insert,
    // A screen that Escape may close: "escape" (answered, it stays open).
    Escape,
    // Any screen: "key" (every key) and "control" (every Ctrl+key).
    Key,
    Control,
};

// The name an action is handed on under.
const std::string& screen_action_name(ScreenAction a);
// The action of a name; none for a name no action has.
std::optional<ScreenAction> screen_action_of(std::string_view name);

}  // namespace varokan::app
