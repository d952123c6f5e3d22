// An administrator gives another user a new password: six random digits shown once, or one
// typed in the password dialog. Either way the old password stops working at once and the
// user must set a password of their own at the next login, so that no one keeps a password
// the administrator knows.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/app_context.h"

namespace varokan::app {

class PasswordChange;

class PasswordReset {
  public:
    // `dialog` hosts the password dialog; `users_changed` shows the users screen anew.
    PasswordReset(AppContext& ctx, PasswordChange& dialog, std::function<void()> users_changed)
        : ctx_(ctx), dialog_(dialog), users_changed_(std::move(users_changed)) {}

    // Runs the reset for `username`; an unknown login does nothing. Which user may reset whose
    // password is decided by the screen that offers it, and by the store for the session.
    void _reset_user_password(const std::string& username);

  private:
    // The automatic way: six digits stored, journaled without the password, shown once.
    void reset_automatic(const std::string& username, const std::string& full_name);
    // The typed way: the password dialog, no current password asked.
    void reset_typed(const std::string& username, const std::string& full_name);

    AppContext& ctx_;
    PasswordChange& dialog_;
    std::function<void()> users_changed_;
};

}  // namespace varokan::app
