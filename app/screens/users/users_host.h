// What the users screen and the user form ask of the main window beyond their AppContext:
// the signed-in user's record kept anew after they edited themself, the side menu that shows
// their name, and the window's password dialog.
//
// Window thread only.
#pragma once

#include <memory>

#include "store/record.h"

namespace varokan::app {

class AppContext;
class MainWindow;
class PasswordChange;

class UsersHost {
  public:
    virtual ~UsersHost() = default;
    // The signed-in user from now on (after an own rename or name change).
    virtual void set_signed_in(const Record& user) = 0;
    // Rebuilds the side menu, whose user card shows the signed-in user's name.
    virtual void _build_sidebar() = 0;
    // The window's password dialog; null where there is no window.
    virtual PasswordChange* password_change() = 0;
};

// The window's side (app/screens/users/users_host_window.cpp).
std::shared_ptr<UsersHost> window_users_host(MainWindow& window);
// The host of a context: the window's when the context is the main window; otherwise one
// that keeps nothing and has no password dialog.
std::shared_ptr<UsersHost> users_host_of(AppContext& ctx);

}  // namespace varokan::app
