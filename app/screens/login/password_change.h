// A user's own new password: the forced change of a user who still has a starting or
// reset password (the installation's first administrator among them), and the plain
// change an administrator asks for. The new password is typed twice and stored through
// the store, which hashes it and clears the must-change flag.
//
// The window keeps one for its life; the dialog's parts are kept while it is open.
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/app_context.h"
#include "app/screens/login/login_host.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class PasswordChange {
  public:
    PasswordChange(AppContext& ctx, LoginHost& host) : ctx_(ctx), host_(host) {}
    PasswordChange(const PasswordChange&) = delete;
    PasswordChange& operator=(const PasswordChange&) = delete;

    // The password dialog for the signed-in user; `forced`: cancelling shows the login panel.
    // The plain change is an administrator's only.
    void _change_own_password(bool forced = false);
    // New password twice (and, unless forced, the current one), stored through the store;
    // true when it was changed. A new password equal to `old` (the one just used to log in,
    // when known) is refused. Modal over the window.
    bool _password_dialog(const Record& user, bool forced, const std::string& old = "");

    struct PasswordDialog {  // the open dialog's parts (tests drive them), all null when closed
        ui::Toplevel* win = nullptr;
        ui::Entry* current = nullptr;  // null in the forced form
        ui::Entry* fresh = nullptr;
        ui::Entry* again = nullptr;
        ui::Label* error = nullptr;
        ui::Button* ok = nullptr;
        ui::Button* cancel = nullptr;
    };
    PasswordDialog _pw_dialog;

  private:
    // The dialog's window with its title, note, fields and buttons, over the window; fills
    // `_pw_dialog`. "Saxla" and Enter in a field run `submit`.
    void build_dialog(bool forced, const std::function<void()>& submit);
    // Checks what `parts` hold and stores the new password; "" when it was stored, else the
    // message for the dialog's error line.
    std::string save(const PasswordDialog& parts, const Record& user, bool forced,
                     const std::string& old);

    AppContext& ctx_;
    LoginHost& host_;
};

}  // namespace varokan::app
