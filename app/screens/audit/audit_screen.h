// The audit journal page: who did what and when over the seven days the store keeps,
// newest first and read-only. A day (or all seven), an action, a user and a search text
// narrow it; a double click or Enter on a row shows the whole record in a box.
//
// Built anew at each opening: the filters start at today, every action and every user,
// and the period, action and user lists are read then and stay as they were while the
// page is shown. The list changes only through a refresh: at the build, at once after a
// menu choice and 300 ms after the last key in the search field. The day entries keep the
// dates of the build; "Bütün 7 gün" counts back from the date of each refresh. A refresh
// reads everything before it touches the table, so a store error leaves the list as it
// was; one that comes due after the page was left does nothing.
//
// The store refuses the journal to anybody but an administrator; navigation opens the
// page only for users who may see it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/screens/audit/audit_rows.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class Label;
class OptionMenu;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class AuditScreen : public Screen {
  public:
    using Screen::Screen;
    ~AuditScreen() override;
    void build(ui::Widget* parent) override;
    void refresh() override { _audit_refresh(); }

    // Reads the four filters, asks the store and refills the table and the line under it;
    // nothing when the table is gone.
    void _audit_refresh();
    // The record of the focused row in a box; nothing when no row has the focus.
    void _audit_detail();

    // ----- The page's state; the tests drive its parts -----
    ui::Entry* aud_q = nullptr;
    std::vector<AuditPeriod> _aud_days;
    std::vector<AuditUser> _aud_users;
    std::unique_ptr<ui::Variable> aud_period, aud_action, aud_user;
    ui::OptionMenu* period_menu = nullptr;
    ui::OptionMenu* action_menu = nullptr;
    ui::OptionMenu* user_menu = nullptr;
    ListTable* aud_tree = nullptr;
    ui::Label* aud_info = nullptr;

  private:
    void build_header(ui::Widget* page);
    void build_filters(ui::Widget* page);
    void build_table(ui::Widget* page);
    ui::OptionMenu* filter_menu(ui::Widget* bar, std::unique_ptr<ui::Variable>& var,
                                const Texts& values, int width);
    // The store's filter of the chosen user; none for all.
    Record chosen_login() const;
    // A callback that runs `fn` only while this page lives.
    ui::Callback while_alive(std::function<void(AuditScreen&)> fn);

    std::shared_ptr<AuditScreen*> self_ = std::make_shared<AuditScreen*>(this);
};

}  // namespace varokan::app
