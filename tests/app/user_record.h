// A user record as the store gives a signed-in user to the window: the base role, the
// role's name, no password change pending; "Super" is the service user.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::testing {

inline Record user_record(const std::string& username, const std::string& role,
                          const std::string& role_name = "",
                          const std::optional<std::string>& full_name = std::nullopt) {
    Record u{{"username", username},
             {"full_name", full_name.value_or(username)},
             {"role", role},
             {"role_name", role_name},
             {"must_change", false}};
    if (role == "Super") u["service"] = true;
    return u;
}

}  // namespace varokan::testing
