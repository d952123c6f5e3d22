// The login attempt: the form of the login panel checked by the store, its one error line,
// the password change a user owes before working, and the hand-over to entering the
// program.
#include "app/screens/login/app_entry.h"
#include "app/screens/login/login_panel.h"
#include "app/screens/login/password_change.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const char* const WRONG_LOGIN = "İstifadəçi adı və ya şifrə yanlışdır!";

}  // namespace

void login_attempt(AppContext& ctx, LoginHost& host, const LoginForm& form) {
    AppEntry& entry = host.app_entry();
    if (entry._entering) return;  // the program is being built for a login already
    if (!form.user || !form.password) return;
    const std::string shown = trim(form.user->get());
    const std::string* login = form.users ? lookup(*form.users, shown) : nullptr;
    const std::string name = login ? *login : shown;
    const std::string password = trim(form.password->get());

    auto refuse = [&form](const std::string& message) {
        if (form.error) form.error->configure(Record{{"text", message}});
        form.password->erase("0", "end");
    };
    Record user;
    try {
        user = ctx.shop_store()->authenticate(name, password);
    } catch (const ValidationError& e) {
        // The name is locked after too many wrong passwords: the store says for how long.
        refuse(e.what());
        return;
    }
    if (!user.is_object() || user.empty()) {
        refuse(WRONG_LOGIN);
        return;
    }
    // From here on the form ends: the program or a new panel takes the window.
    if (truth_of(user.value("must_change", Record(false)))) {
        // A starting password never opens the program: the new one comes first.
        bool changed = false;
        entry._entering = true;
        try {
            changed = host.password_change()._forced_change_at_login(user, password);
        } catch (...) {
            entry._entering = false;
            throw;
        }
        entry._entering = false;
        if (!changed) {
            host.back_to_login_panel();
            return;
        }
        user["must_change"] = false;
    }
    entry._enter_app(user);
}

void LoginPanel::_login_attempt() {
    login_attempt(ctx_, host_,
                  LoginForm{username_entry, password_entry, login_error, &_login_users});
}

}  // namespace varokan::app
