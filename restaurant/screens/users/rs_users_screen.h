// The restaurant's users screen "İstifadəçilər": the shared users screen (its role cards'
// descriptions, user form, password reset, activating and deactivating, roles editor) laid
// out the restaurant's way: one card per right in four columns, the users in a list table
// with one selected row, and under it the actions on that row ("Düzəlt", "Şifrə", "Aktiv /
// deaktiv"), then a note on the waiters' PIN entry. The signed-in user's own row may be
// edited but not reset or deactivated here.
//
// Every build reads the rights and the users afresh; the activate action follows the state
// read at build. Window thread only.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "app/screens/users/users_screen.h"
#include "store/record.h"

namespace varokan::app {
class ListTable;
}
namespace varokan::ui {
class Label;
}

namespace varokan::restaurant {

class RsUsersScreen : public app::UsersScreen {
  public:
    explicit RsUsersScreen(app::AppContext& ctx);

    // The table's rows for `users` (list_users order) seen by the signed-in `me`.
    static std::vector<app::TableRow> user_rows(const Record& users, const std::string& me);

    // The row actions on the selected row; nothing without one.
    void _users_edit();
    void _users_password();
    void _users_toggle();

    // ----- The built page; the tests read and press its parts -----
    app::ListTable* tree = nullptr;
    ui::Button* edit_btn = nullptr;
    ui::Button* password_btn = nullptr;
    ui::Button* active_btn = nullptr;
    ui::Label* note = nullptr;
    Record users = Record::array();  // as read at build

  protected:
    void build_page() override;

  private:
    void build_head(ui::Widget* actions);
    void build_note(ui::Widget* page);
    void build_cards(ui::Widget* page);
    void build_list(ui::Widget* page);
    // The selected row's login, "" when none or (`not_own`) when it is the signed-in user's.
    std::string selected(bool not_own) const;
};

app::ScreenFactory rs_users_factory();

}  // namespace varokan::restaurant
