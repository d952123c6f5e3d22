// The restaurant's way into the roles editor: the same editor as the retail window's, opened
// with the waiter role in place and worded as rights ("Hüquqlar") rather than roles.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/roles/roles_editor.h"

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

inline constexpr const char* RS_ROLES_TITLE = "Hüquqlar";
inline constexpr const char* RS_WAITER_ROLE = "Ofisiant";

// `text` with every word that begins with "rol"/"Rol" begun with "hüquq"/"Hüquq" instead,
// its suffix kept ("Rolun adı" -> "Hüququn adı"); a "rol" inside a word ("parol") stays.
std::string rights_wording(const std::string& text);

// Makes sure the waiter role exists (base "Kassir", the front office only), then opens the
// roles editor titled "Hüquqlar" with the texts it shows at opening reworded as rights.
// Null when the signed-in user is no administrator (nothing is stored then).
std::shared_ptr<app::RolesEditor> open_rs_roles_editor(app::AppContext& ctx,
                                                       std::function<void()> on_close);

}  // namespace varokan::restaurant
