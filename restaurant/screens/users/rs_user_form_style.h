// The restaurant's user form: full name, login, right and, for a new user, the password
// typed twice; no templates, no till and no extra rights. A new user is offered the waiter
// right, the chooser is a row of buttons up to five rights, the chosen right's description
// stands under it, Enter walks the fields, and the store's refusals speak of rights.
#pragma once

#include "app/screens/users/user_form_style.h"

namespace varokan::restaurant {

app::UserFormStyle rs_user_form_style();

}  // namespace varokan::restaurant
