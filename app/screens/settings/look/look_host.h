// What the Look page of the settings window asks of the main window beyond a screen's
// context: the light/dark switch and full screen, the rebuild after a colour design, this
// computer's screen layouts and the shell built from them, and the colour themes the look
// keeps for the sale screen. The main window implements it (app/look/look_host_window.cpp).
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::app {

class LookHost {
  public:
    virtual ~LookHost() = default;

    // ----- Appearance and window -----
    // Flips the light/dark appearance, stores it and rebuilds the shell and the screen.
    virtual void toggle_theme() = 0;
    // Whether the window is in full screen (false when the system does not say).
    virtual bool is_fullscreen() = 0;
    // Flips full screen and stores the choice.
    virtual void toggle_fullscreen() = 0;
    // After the colour constants changed: repaints the shell's backgrounds, drops the kept
    // screens, rebuilds the menu and shows the current screen again.
    virtual void rebuild_shell_and_view() = 0;

    // ----- This computer's screen layouts -----
    // The stored layouts as they count ("" for the classic one, also for an unknown key);
    // the admin layout is "" while the user works in till mode.
    virtual std::string pos_layout() = 0;
    virtual std::string admin_layout() = 0;
    // Forgets the choices read from the network file, so that the next read goes to it.
    virtual void forget_layout_choice() = 0;
    // The shell the window was last built with ("" when none was built, or the side menu).
    virtual std::string built_shell() const = 0;
    // Builds the menu and the page area again for the present choice.
    virtual void rebuild_shell() = 0;

    // ----- The sale screen's colour themes, kept by the look -----
    virtual void set_cart_theme_key(const std::string& key) = 0;
    virtual void set_grid_theme_key(const std::string& key) = 0;
};

}  // namespace varokan::app
