// Who may act on a shift: its own user, or an administrator (the base roles that see every
// user's shifts) acting on another user's. The acting user is the store's own (the signed-in
// user of this computer, or the session of the LAN call), never a name the caller passes.
//
// Threads: window thread only, as the store whose acting user it checks.
#pragma once

#include <string>

namespace varokan {

class DataStore;

// Refuses with PermissionError(`refusal`) when the store's acting user is neither the
// shift's user `shift_username` nor an administrator. A store nobody acts on (the
// program's own work) and the restaurant's front office (its own rights) pass.
void check_shift_hand(DataStore& store, const std::string& shift_username, const char* refusal);

}  // namespace varokan
