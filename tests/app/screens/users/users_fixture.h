// The retail window signed in as its administrator on a fresh shop, with the users screen
// one navigation away, for the users screen and user form tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "app/screens/users/user_form.h"
#include "app/screens/users/users_screen.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"

namespace varokan::app::testing {

class UsersFixture : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    UsersFixture() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->_build_layout();
        db().set_actor("admin1", "Aysel Quliyeva");
        db().conn().run("DELETE FROM audit_log");
        loop::settle();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    UsersScreen& users() {
        window->_navigate("users");
        loop::settle();
        return dynamic_cast<UsersScreen&>(*window->current_screen());
    }
    UsersScreen& shown() { return dynamic_cast<UsersScreen&>(*window->current_screen()); }
    // The form the screen opened for `login` (none: a new user).
    UserForm& form(const std::optional<std::string>& login = std::nullopt) {
        UsersScreen& s = users();
        s._user_form(login);
        loop::wait(200);
        return *s.form;
    }
    static std::string text(const ui::Widget* w) { return text_of(w->cget("text")); }
    static void put(ui::Entry* e, const std::string& value) {
        e->erase("0", "end");
        e->insert("0", value);
    }
    // A press on the template segment titled `title`, as the pointer makes it.
    static void pick_template(UserForm& f, const std::string& title) {
        const auto& values = f.templates->values();
        const int i = static_cast<int>(std::find(values.begin(), values.end(), title) - values.begin());
        ASSERT_LT(i, static_cast<int>(values.size())) << title;
        const int x = f.templates->segment_span(i).first + 6;
        ui::Tk& tk = ui::Tk::get();
        const std::string path = f.templates->path();
        tk.call({"event", "generate", path, "<Enter>", "-x", x, "-y", 10});
        tk.call({"event", "generate", path, "<ButtonPress-1>", "-x", x, "-y", 10, "-button", 1});
        tk.call({"event", "generate", path, "<ButtonRelease-1>", "-x", x, "-y", 10, "-button", 1});
        loop::settle();
    }
    int64_t journal(const std::string& action) {
        return db()
            .conn()
            .scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action})
            .get<int64_t>();
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
};

}  // namespace varokan::app::testing
