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

void LoginPanel::_login_attempt() {
    AppEntry& entry = host_.app_entry();
    if (entry._entering) return;  // the program is being built for a login already
    if (!username_entry || !password_entry) return;
    const std::string shown = trim(username_entry->get());
    const std::string* login = lookup(_login_users, shown);
    const std::string name = login ? *login : shown;
    const std::string password = trim(password_entry->get());

    auto refuse = [this](const std::string& message) {
        if (login_error) login_error->configure(Record{{"text", message}});
        password_entry->erase("0", "end");
    };
    Record user;
    try {
        user = ctx_.shop_store()->authenticate(name, password);
    } catch (const ValidationError& e) {
        // The name is locked after too many wrong passwords: the store says for how long.
        refuse(e.what());
        return;
    }
    if (!user.is_object() || user.empty()) {
        refuse(WRONG_LOGIN);
        return;
    }
    // From here on this panel ends: the program or a new panel takes the window.
    LoginHost& host = host_;
    if (truth_of(user.value("must_change", Record(false)))) {
        // A starting password never opens the program: the new one comes first.
        bool changed = false;
        entry._entering = true;
        try {
            changed = host.password_change()._password_dialog(user, true, password);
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

}  // namespace varokan::app
