// The restaurant's rights: its waiter right made where it is missing, and its way into the
// roles editor: the same editor as the retail window's, opened after the waiter right is
// ensured and worded as rights ("Hüquqlar") rather than roles.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/roles/roles_editor.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

inline constexpr const char* RS_ROLES_TITLE = "Hüquqlar";
inline constexpr const char* RS_WAITER_ROLE = "Ofisiant";

// Makes the waiter right "Ofisiant" (base "Kassir", the front office alone) when the store
// has no right of that name. Reports nothing: a store out of reach, a failing call and a
// refusal (a session that may not change rights) all leave things as they are.
void _rs_ensure_waiter_role(StoreInterface& store);

// Ensures the waiter right, then opens the roles editor titled "Hüquqlar" with the texts it
// shows at opening reworded as rights. Null when the signed-in user is no administrator.
std::shared_ptr<app::RolesEditor> open_rs_roles_editor(app::AppContext& ctx,
                                                       std::function<void()> on_close);

}  // namespace varokan::restaurant
