// The base roles and the extra rights a single user can be given, for the store's
// rights operations and for the screens that show and choose them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan {

// The three base roles, in this order; every custom role stands on one of them.
extern const Texts ROLES;

// The extra rights a user can be given, key and title, in this order.
extern const std::vector<std::pair<std::string, std::string>> USER_PERMS;

}  // namespace varokan
