// What a client till's login panel and the window around it may read before anyone has
// logged in on it: the list of users to choose from, one user's entry and the shop's settings. Without a session the server answers these in
// a public form that holds only what the panel shows: the login name, full name and role of
// active users, and whether the user has ever logged in (the date of the last login, no
// time), the shop's name and logo, the shop's settings (its name, address and receipt and
// printing settings, none of them a secret) and whether the shop is set up. Inactive users, password details, rights and every
// other stored value are never part of it.
//
// Threads: `login_panel_read` on the thread that owns the store (the window thread); the others
// on any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

// True for the operations the login panel calls before a session exists.
bool is_login_panel_read(const std::string& name);

// The public form of operation `name` (one of the above) with its positional and named
// arguments. Runs on the thread that owns `store`.
Record login_panel_read(StoreInterface& store, const std::string& name, const Record& args,
                        const Record& kwargs);

// The public entry of one user record, or null for an inactive or empty one.
Record public_user(const Record& user);

}  // namespace varokan::net
