// The users screen "İstifadəçilər": one card per role with its description, then the table of
// the shop's users with their state and the actions on each: edit, extra rights, password
// reset (the viewer's own change on their own row), activating and deactivating; in the
// header a new user and, for an administrator, the roles editor.
//
// The screen keeps no data of its own: every build reads the store, and every dialog that
// changes users or roles builds it anew when it is done. The store checks every change for
// the session's user; navigation opens the view only for administrators.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/screens/users/extra_rights.h"
#include "app/screens/users/role_info.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
class ScrollableFrame;
}  // namespace varokan::ui

namespace varokan::app {

class RolesEditor;
class UserForm;
class UsersHost;

class UsersScreen : public Screen {
  public:
    // The descriptions are the edition's (Edition::ROLE_DESCRIPTIONS).
    explicit UsersScreen(AppContext& ctx);
    UsersScreen(AppContext& ctx, RoleDescriptions described);
    UsersScreen(AppContext& ctx, std::shared_ptr<UsersHost> host, RoleDescriptions described);
    ~UsersScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { show_users(); }

    // Empties the page area and builds the screen anew from the store, after the edition's
    // preparation (Edition::_users_prepare).
    void show_users();
    // The role card's line (app/screens/users/role_info.h).
    std::string _role_info(const std::string& role);
    // Deactivates (after a question) or activates `username`; a refusal of the store shows in
    // a warning and the screen stays as it was; an unknown login does nothing.
    void _toggle_user_active(const std::string& username, bool active);
    // The commands of the header and row buttons.
    void _user_form(const std::optional<std::string>& username);
    void _user_perms_dialog(const std::string& username);
    void _reset_user_password(const std::string& username);
    void _change_own_password();
    void _roles_editor();

    // ----- The built page; the tests read and press its parts -----
    struct RoleCard {
        std::string role;
        ui::Frame* card = nullptr;
        ui::Label* name = nullptr;
        ui::Label* info = nullptr;
    };
    struct UserRow {
        std::string username;
        bool active = false;
        std::vector<ui::Label*> cells;  // name, login, role, last login, state
        std::vector<ui::Button*> buttons;
    };
    ui::ScrollableFrame* page = nullptr;
    ui::Button* new_btn = nullptr;
    ui::Button* roles_btn = nullptr;  // administrators only
    std::vector<RoleCard> role_cards;
    ui::Frame* header_strip = nullptr;
    std::vector<UserRow> user_rows;
    // The dialogs opened from the screen (tests drive them).
    std::shared_ptr<UserForm> form;
    ExtraRights rights;
    std::shared_ptr<RolesEditor> roles;

  protected:
    // Builds the page into the emptied page area `area_` (a store is open). An edition's
    // screen that lays its page out otherwise replaces it and keeps the actions above.
    virtual void build_page();
    // A callback that runs `fn` only while this screen lives.
    std::function<void()> while_alive(std::function<void(UsersScreen&)> fn);
    ui::Widget* area() const { return area_; }

  private:
    void build_header();
    void build_role_cards();
    void build_table();
    void build_row(ui::Frame* table, const Record& user);
    void row_buttons(ui::Frame* cell, UserRow& row, const Record& user);
    ui::Button* small_button(ui::Frame* cell, const std::string& text, const std::string& color,
                             int width, std::function<void(UsersScreen&)> command);

    std::shared_ptr<UsersHost> host_;
    RoleDescriptions described_;
    ui::Widget* area_ = nullptr;
    std::shared_ptr<UsersScreen*> self_ = std::make_shared<UsersScreen*>(this);
};

}  // namespace varokan::app
