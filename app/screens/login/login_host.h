// What the login screens ask of the window that shows them: the steps only the window can
// take (clearing and painting itself, its shell, its timed jobs, the demo shop, its
// dialogs' placement) and the objects of the login that live as long as the window. The
// store, the session, the edition, the look and the dialogs come through the AppContext.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"
#include "ui/images.h"
#include "ui/tcl.h"

namespace varokan::ui {
class RootWindow;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class AppEntry;
class PasswordChange;

class LoginHost {
  public:
    virtual ~LoginHost() = default;

    // ----- The window -----
    // The main window itself: the login panel, the curtain and the password dialog are
    // built over it.
    virtual ui::RootWindow& login_window() = 0;
    virtual void minimise_window() = 0;
    virtual void close_window() = 0;  // the close box: asks, then ends the program
    // Clears the window for the next screen (the launch splash and the curtain stay).
    virtual void clear_window() = 0;
    virtual void set_fullscreen(bool on) = 0;
    // Puts `win`, at the size its content asks for, over the middle of the window.
    virtual void center_on_window(ui::Window* win) = 0;
    // Opens an http or https address in the system's browser; anything else is ignored.
    virtual void open_url(const std::string& url) = 0;

    // ----- The shop -----
    virtual const Record& shop_settings() const = 0;  // as read at start
    // The shop's own logo shrunk into a `box` square; empty when it has none.
    virtual ui::ThemedImage shop_logo(int box) = 0;
    virtual ui::ThemedImage arrow_icon(const std::string& color, int size) = 0;
    // This computer's till name (a LAN client tells it to the server).
    virtual std::string till_name() const = 0;

    // ----- The demo shop -----
    virtual bool demo_shop_open() const = 0;
    virtual void enter_demo() = 0;
    virtual void leave_demo() = 0;  // the shop's own store back, the login panel shown

    // ----- The session -----
    // The signed-in user from now on (null: nobody).
    virtual void set_signed_in(const Record& user) = 0;
    // Shows the login panel again (which logs out).
    virtual void back_to_login_panel() = 0;
    // The own-password change of the signed-in user; `forced`: cancelling logs out.
    virtual void change_own_password(bool forced) = 0;
    // Entering the program and the password dialog, kept for the window's life.
    virtual AppEntry& app_entry() = 0;
    virtual PasswordChange& password_change() = 0;

    // ----- The shell and the timed jobs -----
    // Builds the menu and the page area of the signed-in user.
    virtual void build_shell() = 0;
    virtual std::string shell_kind() const = 0;  // "" side menu, "top", "rail" or "tiles"
    virtual void show_home() = 0;                // the tile home page of the tiles shell
    // Runs `fn` `ms` from now as the window's timed job `job`.
    virtual void schedule(const std::string& job, int ms, ui::Callback fn) = 0;
    // Schedules the window's own jobs of a login: the demo badge while the demo shop is
    // open, the support chat's check, the older-server notice and the extra backup.
    virtual void schedule_login_jobs() = 0;
};

}  // namespace varokan::app
