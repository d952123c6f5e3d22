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

// Whether `shift_id` names a shift that is open.
bool shift_is_open(DataStore& store, const std::string& shift_id);

// Money that moves through a drawer (a gift card sold or paid back, a reservation's
// deposit taken or returned) goes into or out of an open shift, and, while a user acts,
// that user's own: ValidationError(`closed`) for a shift that is not open or unknown,
// PermissionError(`other`) for another user's. A store nobody acts on (the program's own
// work) and the restaurant's front office check only that the shift is open.
void check_own_open_shift(DataStore& store, const std::string& shift_id, const char* closed, const char* other);

}  // namespace varokan
