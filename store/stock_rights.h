// Who may work with stock documents. Returns to suppliers belong to the stock documents
// screen and moves between warehouse and shop floor to the warehouse move screen, so a user
// whose screens include one of them may do its work; write-offs, stocktakes, edits,
// cancelling and restoring, the warehouse switch and the goods that come from other shops
// are for administrators. The store checks the user acting on it (set at login, or by the
// LAN server from the caller's session); a store nobody acts on is the program's own work
// (an import, a tool) and is not held back.
//
// Threads: window thread only, as the store whose acting user it checks.
#pragma once

#include <string>

namespace varokan {

class DataStore;

// The screens whose work is checked here.
inline constexpr const char* STOCK_DOCS_VIEW = "stockdocs";
inline constexpr const char* WH_MOVE_VIEW = "whmove";

// Whether the screens of `username` include `view`: an administrator's and the service
// login's always do; another user's are those of the user's role as the shop has set them,
// else the default screens of its base role. An unknown or empty name has none.
bool may_use_view(DataStore& store, const std::string& username, const std::string& view);

// Throws PermissionError when a user acts on `store` whose screens lack `view`.
void check_view_actor(DataStore& store, const std::string& view);

}  // namespace varokan
