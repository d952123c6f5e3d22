// The user form: the modal window in which an administrator creates a user (with ready
// templates and the password typed twice) or edits one (full name, login, role, the till the
// user's sales are booked to and the extra rights). Saving an edit stores login, name, role,
// till and rights through the store's one edit operation, so a refusal stores nothing and
// the form stays on the user it was opened for; a new user is added, then given the till and
// rights. A refusal shows in the form's red line and keeps everything typed. What the form
// shows follows the edition's style (Edition::USER_FORM): the restaurant's has no templates,
// till or extra rights, a chooser of rights with the chosen one's description, and speaks of
// rights in the store's refusals.
//
// The object lives as long as its window. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/users/user_form_style.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Entry;
class Frame;
class Label;
class OptionMenu;
class ScrollableFrame;
class SegmentedButton;
class Toplevel;
class Variable;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class UsersHost;

inline constexpr const char* USER_FORM_AUTO_TILL = "Avtomatik (kompüterə görə)";
inline constexpr const char* USER_FORM_NO_TEMPLATE = "— seçin —";

class UserForm {
  public:
    // Opens the form for `username`, or for a new user when none is given or the login is
    // not in the store. `saved` rebuilds the users screen after a save.
    static std::shared_ptr<UserForm> _user_form(AppContext& ctx, std::shared_ptr<UsersHost> host,
                                                const std::optional<std::string>& username,
                                                std::function<void()> saved);

    // One labelled entry of the form's body; the starting text goes in before the state is
    // set, so a disabled field still shows it.
    ui::Entry* field(const std::string& label, const std::string& default_ = "",
                     const std::string& show = "", const std::string& state = "normal");
    // Fills role and till from the template titled `title`, and name and login where they are
    // blank; the "Mühasib" template makes its role once when it is missing.
    void apply_tpl(const std::string& title);
    // Checks and stores the form; closes it and runs `saved` on success.
    void save();
    // Closes the window without storing anything.
    void close();

    // The form's state; the tests drive its parts.
    std::optional<std::string> username;  // the login it was opened for; none: a new user
    Record user;                           // the user's record, null for a new user
    bool is_self = false;
    ui::Toplevel* win = nullptr;
    ui::ScrollableFrame* card = nullptr;
    ui::SegmentedButton* templates = nullptr;  // new users only
    ui::Entry* name_e = nullptr;
    ui::Entry* user_e = nullptr;
    std::unique_ptr<ui::Variable> role_var, term_var, tpl_var;
    ui::OptionMenu* role_menu = nullptr;       // the drop-down chooser, or
    ui::SegmentedButton* role_seg = nullptr;   // the row of segmented buttons
    ui::Label* role_line = nullptr;            // the chosen role's description, when shown
    ui::OptionMenu* term_menu = nullptr;  // null when the style shows no till
    std::vector<std::pair<std::string, ui::CheckBox*>> perm_vars;  // empty: no rights block
    ui::Entry* pw_e = nullptr;  // new users only
    ui::Entry* pw2_e = nullptr;
    ui::Label* err = nullptr;
    ui::Button* cancel_btn = nullptr;
    ui::Button* save_btn = nullptr;

    ~UserForm();

  private:
    UserForm(AppContext& ctx, std::shared_ptr<UsersHost> host, std::function<void()> saved);
    void build();
    void build_templates();
    void build_role_and_till();
    void build_role_chooser(const Texts& roles);
    void show_role_line(const std::string& role);
    void build_enter_chain();
    void build_rights();
    void build_buttons(ui::Frame* frame);
    void place();
    // A muted caption of the body.
    void caption(const std::string& text, int above);
    ui::OptionMenu* choice(const std::vector<std::string>& values, ui::Variable& var);
    // The store's answer of the save: null when stored, else the refusal.
    Record store_new(const std::string& login);
    Record store_edit(const std::string& login);
    // The till and the rights wanted: the till's stored text ("" for none), the rights list
    // (null when the form shows no rights block).
    std::string wanted_till() const;
    Record wanted_rights() const;
    // The session's record after the signed-in user edited themself.
    void update_session(const std::string& login);

    AppContext& ctx_;
    UserFormStyle style_;
    std::shared_ptr<UsersHost> host_;
    std::function<void()> saved_;
    std::shared_ptr<UserForm> self_;  // held while the window lives
};

}  // namespace varokan::app
