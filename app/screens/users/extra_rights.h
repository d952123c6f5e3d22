// An administrator gives one user the extra rights that the user's role does not give: one
// check box per right, saved as the whole list. Which users may be given rights is decided
// by the screen that offers the dialog, and by the store for the session.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class ExtraRights {
  public:
    // `saved` runs after a save with the keys stored, in the table's order.
    ExtraRights(AppContext& ctx, std::function<void(const Texts&)> saved)
        : ctx_(ctx), saved_(std::move(saved)) {}

    // The open dialog's parts; all empty while none is open.
    struct Parts {
        ui::Toplevel* win = nullptr;
        ui::Label* heading = nullptr;
        ui::Label* role_line = nullptr;
        ui::Button* cancel = nullptr;
        ui::Button* ok = nullptr;
        std::vector<std::pair<std::string, ui::CheckBox*>> vars_;  // right key, its box
    };

    // Opens the dialog for `username`; an unknown login opens nothing.
    void _user_perms_dialog(const std::string& username);

    Parts _dlg;

  private:
    void build(const std::string& full_name, const std::string& role, const Texts& current);
    void save(const std::string& username);
    void close();

    AppContext& ctx_;
    std::function<void(const Texts&)> saved_;
};

}  // namespace varokan::app
