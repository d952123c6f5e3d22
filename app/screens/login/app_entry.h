// Entering the program after a login: the user becomes the audit actor, the login is
// journaled and remembered, and the window is rebuilt for the user (theme, design, shell
// and first screen) behind a full-screen curtain that greets the user.
//
// The window keeps one for its life: the curtains it opened live on until they have faded.
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/screens/login/login_host.h"
#include "store/record.h"

namespace varokan::splash {
class Splash;
}

namespace varokan::app {

class AppEntry {
  public:
    AppEntry(AppContext& ctx, LoginHost& host) : ctx_(ctx), host_(host) {}
    AppEntry(const AppEntry&) = delete;
    AppEntry& operator=(const AppEntry&) = delete;

    // Enters the program for `user` behind the curtain: audit row, last_username (not for
    // the service login), theme and design, shell and first screen. `_entering` is released
    // also when the build fails; the error then leaves this call.
    void _enter_app(const Record& user);
    // The greeting name of the curtain: the first word of the full name (else of the login
    // name); "" for the service login or when there is no word.
    static std::string greeting_name(const Record& user);
    // What the curtain says as it opens: "Xoş gəldiniz, <greeting name>…", or "Açılır…"
    // when there is no name to greet.
    static std::string curtain_greeting(const Record& user);
    // Opens the after-login curtain with `text`; null when it cannot be made.
    splash::Splash* _curtain_open(const std::string& text);
    // The Tk path of the curtain of the login being entered, "" when none is open.
    std::string _curtain_win() const;
    // The damaged-database warning after an administrator's login.
    void _db_damage_warning();

    bool _entering = false;              // a login is being entered; further attempts wait
    splash::Splash* _curtain = nullptr;  // the curtain of the login being entered
    std::vector<std::shared_ptr<splash::Splash>> _curtains;  // kept until they have faded

  private:
    // The user's computer settings (full screen, theme, design), the shell and the first
    // screen, drawn behind `curtain` (null: in view).
    void build_program(splash::Splash* curtain);
    // Tells a LAN client's server who works at this till.
    void tell_server(const Record& user);

    AppContext& ctx_;
    LoginHost& host_;
};

}  // namespace varokan::app
