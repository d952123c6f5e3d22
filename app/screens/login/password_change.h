// The one dialog for typing a new password, and the user's own change built on it: the
// forced change of a user who still has a starting or reset password, and the plain change
// an administrator asks for. The dialog checks the length and the repetition; the caller
// checks the rest and stores the password through the store, which hashes it.
//
// The window keeps one for its life; the dialog's parts are kept while it is open.
// Window thread only.
#pragma once

#include <functional>
#include <optional>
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

    // Checks and stores a new password: (new, current as typed or none when not asked) →
    // "" when it was stored, else the message for the dialog's error line.
    using Submit =
        std::function<std::string(const std::string&, const std::optional<std::string>&)>;

    // Opens the password dialog and returns at once. `subtitle` "" shows no note;
    // `need_current` asks for the current password first. `on_done` runs after the dialog
    // closed on success; with `on_cancel` the cancel button reads "Sistemdən çıx" and
    // `on_cancel` runs after the dialog closed through it or the close box.
    void _password_dialog(const std::string& title, const std::string& subtitle,
                          bool need_current, Submit on_submit,
                          std::function<void()> on_done = {},
                          std::function<void()> on_cancel = {});

    // The own change of the signed-in user; `forced`: no current password, cancelling shows
    // the login panel. The plain change is an administrator's only.
    void _change_own_password(bool forced = false);
    // The forced change of `user` at login, before the program is built: true when a new
    // password was stored. `old` is the password just used to log in, refused as the new one.
    // Modal over the window.
    bool _forced_change_at_login(const Record& user, const std::string& old);

    struct PasswordDialog {  // the open dialog's parts (tests drive them), all null when closed
        ui::Toplevel* win = nullptr;
        ui::Label* subtitle = nullptr;  // null without a note
        ui::Entry* current = nullptr;   // null when the current password is not asked
        ui::Entry* fresh = nullptr;
        ui::Entry* again = nullptr;
        ui::Label* error = nullptr;
        ui::Button* ok = nullptr;
        ui::Button* cancel = nullptr;
    };
    PasswordDialog _pw_dialog;

  private:
    // The dialog's window, its card, heading, note, fields, error line and buttons; fills
    // `_pw_dialog`.
    PasswordDialog build_dialog(const std::string& title, const std::string& subtitle,
                                bool need_current, bool can_sign_out);
    // The own change's checks and store call for `user`; `old` ("" unknown) is the password
    // stored now when the caller knows it.
    std::string submit_own(const Record& user, const std::string& fresh,
                           const std::optional<std::string>& current, const std::string& old);
    // After an own change: the flag off in the session, the message, the users screen anew.
    void own_done();

    AppContext& ctx_;
    LoginHost& host_;
};

}  // namespace varokan::app
