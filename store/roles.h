// The base roles and the extra rights a single user can be given, for the store's
// rights operations and for the screens that show and choose them.
//
// Threads: the tables on any thread; the checks that take the store on the window thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan {

class DataStore;

// The three base roles, in this order; every custom role stands on one of them.
extern const Texts ROLES;

// The extra rights a user can be given, key and title, in this order.
extern const std::vector<std::pair<std::string, std::string>> USER_PERMS;

// The items of `list` that are right keys, in their order (an array; empty for anything else).
Record known_perms(const Record& list);
// The journal's text of a user's new rights: "login: title, title" or "login: yoxdur".
std::string perms_audit_text(const std::string& login, const Record& kept);

// Users, roles and rights are changed by administrators: throws PermissionError while a user
// who is none acts on `store`, whoever called. A store nobody acts on is the program's own
// work (the first start, an import, a tool) and is not held back.
void check_admin_actor(DataStore& store);

// Whether the user acting on `store` holds the extra right `perm`: an administrator always
// does, another user when it was given to them. A store nobody acts on (the program's own
// work) is not held back either.
bool actor_may(DataStore& store, const std::string& perm);

// Whether the user `username` has a base role that works in the back office (an
// administrator, the service login or an operator; a cashier does not, nor an unknown name).
bool works_in_back_office(DataStore& store, const std::string& username);

// The back office's writes (recipes and their costs) are for its roles: throws
// PermissionError while a user who works elsewhere acts on `store`. A store nobody acts on
// is the program's own work and is not held back.
void check_back_office_actor(DataStore& store);

}  // namespace varokan
