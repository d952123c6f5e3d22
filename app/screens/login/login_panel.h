// The login panel: the start screen of the window. A brand pane on the left (shop logo,
// name, address and phone, a large clock) and the login form on the right (user list,
// password, login button, the first-login line), with a footer and two window buttons.
//
// It is no view of the page area (nobody is signed in yet): the window empties itself,
// logs out and builds the panel over its whole surface; the panel ends with the window's
// content when the program is entered or another start screen replaces it.
//
// Window thread only.
#pragma once

#include <string>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/screens/login/login_host.h"
#include "store/record.h"
#include "ui/frame.h"
#include "ui/images.h"

namespace varokan::ui {
class ComboBox;
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

// The fields of a login form, as the login attempt reads them.
struct LoginForm {
    ui::ComboBox* user = nullptr;
    ui::Entry* password = nullptr;
    ui::Label* error = nullptr;
    const TextTable* users = nullptr;  // shown label -> login name; null: names as typed
};
// Reads the form and asks the store; a wrong login or a locked name shows its message in
// the error line and empties the password. A user who must change the password does so
// before the program is built (cancelling returns to a new login panel). Nothing happens
// while a login is being entered. Entering the program or going back ends the form.
void login_attempt(AppContext& ctx, LoginHost& host, const LoginForm& form);
// The details of the maker's new version in a box ("Yeni versiya"); its download page opens
// after the box closes. Nothing when the store knows of none.
void show_update_info(AppContext& ctx, LoginHost& host);

class LoginPanel : public ui::Frame {
  public:
    // The panel's six colours and appearance: LOGIN_STYLE, or the built-in dark look.
    struct LoginLook {
        std::string mode, pane, bg, line, text, muted, acc;
    };
    static LoginLook _login_look(const AppContext& ctx);

    // Builds the panel over the whole of `parent` (the window, already emptied and logged
    // out) and gives the password field the keyboard.
    LoginPanel(ui::Widget* parent, AppContext& ctx, LoginHost& host);

    // The labels of the active users of `users` (the store's list, in its order): the full
    // name, or the login name when it has none, trimmed; a label already taken gets
    // " (login name)" after it.
    static TextTable login_user_labels(const Record& users);
    // The first-login line under the login button while the installation's first
    // administrator has never logged in; "" otherwise. It names the login, never the
    // starting password.
    std::string _first_login_hint();
    // The clock: "%H:%M", and the date as "Çərşənbə, 7 yanvar 2026"; the next tick comes at
    // the next full minute (after 1 s at second 59).
    static std::string login_date_text(int weekday_monday0, int day, int month1, int year);
    static int login_tick_delay_ms(int seconds);
    // Shows or hides the new-version notice after asking the store for the maker's
    // announcement; a failing store hides it.
    void _login_update_refresh();
    // The announcement's details in a box; its download page opens after the box closes.
    void _login_update_info();

    // Reads the form and asks the store; a wrong login or a locked name shows its message
    // and empties the password. A user who must change the password does so before the
    // program is built (cancelling returns to a new login panel). Nothing happens while a
    // login is being entered. Entering the program or going back ends this panel.
    void _login_attempt();

    // Created by the panel, living as long as it does.
    ui::ComboBox* username_entry = nullptr;
    ui::Entry* password_entry = nullptr;
    ui::Label* login_error = nullptr;
    ui::Label* _login_upd = nullptr;  // the new-version notice in the footer, not packed
    TextTable _login_users;           // shown label -> login name, in user-list order
    ui::ThemedImage _login_logo;      // the shop logo as the panel shows it

  private:
    void build_brand_pane(ui::Widget* pane, const LoginLook& look);
    void build_window_buttons(const LoginLook& look);
    void build_form(const LoginLook& look);
    void build_footer(const LoginLook& look);
    // The remembered user, else the first of the list.
    void preset_user();
    // Below the login button: in the demo its password and the way back, otherwise the
    // demo offer (retail edition, this computer's own database only).
    void _login_demo_lines(ui::Widget* form, const LoginLook& look);

    AppContext& ctx_;
    LoginHost& host_;
};

}  // namespace varokan::app
