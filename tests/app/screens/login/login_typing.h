// Filling the login panel's form as a user types it, and Enter in its password field.
#pragma once

#include <string>

#include "app/screens/login/login_panel.h"
#include "tests/app/event_loop.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/tcl.h"

namespace varokan::testing {

// The user field's text and the password, typed over what stood there.
inline void type_login(app::LoginPanel& panel, const std::string& user, const std::string& password) {
    ui::Tk& tk = ui::Tk::get();
    const std::string u = panel.username_entry->entry_path();
    const std::string p = panel.password_entry->entry_path();
    tk.call({u, "delete", "0", "end"});
    tk.call({u, "insert", "0", user});
    tk.call({p, "delete", "0", "end"});
    app::loop::give_focus(p);
    tk.call({p, "insert", "0", password});
}

inline void press_login_enter(app::LoginPanel& panel) {
    ui::Tk& tk = ui::Tk::get();
    const std::string p = panel.password_entry->entry_path();
    app::loop::give_focus(p);
    tk.call({"update"});
    tk.call({"event", "generate", p, "<KeyPress-Return>", "-when", "now"});
}

}  // namespace varokan::testing
