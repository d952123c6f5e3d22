// The user menu of the icon rail and of the user chip of the top bar: its entries as
// they stand at the click (theme, full screen, minimise, the administrator's own
// password and backup, sign-out) and what each of them runs.
#include "tests/app/menu_fixture.h"

namespace varokan::app::menu_test {
namespace {

using loop::settle;

// The menu's texts; "" for a separator line.
Texts menu_texts(const std::vector<std::optional<MainWindow::PopupItem>>& items) {
    Texts out;
    for (const auto& item : items) out.push_back(item ? item->text : "");
    return out;
}

class UserMenu : public MenuTest {
  protected:
    // The button of the shell built last whose text starts with `start`.
    ui::Button* button_starting(const std::string& start) {
        for (ui::Button* b : all<ui::Button>(window->sidebar))
            if (b->cget("text").get<std::string>().rfind(start, 0) == 0) return b;
        return nullptr;
    }
};

const Record ADMIN{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}};
const Record CASHIER{{"username", "k1"}, {"role", "Kassir"}, {"full_name", "ilkin Səfərli"}};
const Record SERVICE{{"username", "servis"}, {"role", "Super"}, {"service", true}};

TEST_F(UserMenu, EntriesFollowTheThemeTheFullScreenAndTheRole) {
    struct Case {
        std::string what;
        Record user;
        std::string mode;
        bool full_screen;
        Texts entries;
    };
    const Texts admin_tail{"", "🔑  Şifrəmi dəyiş", "💾  Nüsxə al", "", "🚪  Çıxış"};
    auto with = [](Texts head, const Texts& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<Case> cases = {
        {"admin, light, window", ADMIN, "light", false,
         with({"🌙  Tünd tema", "⬛  Bütöv ekran", "—  Kiçilt"}, admin_tail)},
        {"admin, dark, full screen", ADMIN, "dark", true,
         with({"☀  Açıq tema", "▢  Pəncərə", "—  Kiçilt"}, admin_tail)},
        {"service login", SERVICE, "dark", false,
         with({"☀  Açıq tema", "⬛  Bütöv ekran", "—  Kiçilt"}, admin_tail)},
        {"cashier",
         CASHIER,
         "light",
         true,
         {"🌙  Tünd tema", "▢  Pəncərə", "—  Kiçilt", "", "🚪  Çıxış"}},
        {"nobody",
         Record(),
         "dark",
         false,
         {"☀  Açıq tema", "⬛  Bütöv ekran", "—  Kiçilt", "", "🚪  Çıxış"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::set_appearance_mode(c.mode);
        window->full_screen = c.full_screen;
        window->set_signed_in_user(c.user);
        EXPECT_EQ(menu_texts(window->bars()._user_menu_items()), c.entries);
    }
}

TEST_F(UserMenu, TheRailAndTheChipOpenTheSameMenu) {
    struct Case {
        std::string shell;
        std::string button_start;  // the rail's round button, or the chip of the top bar
    };
    for (const Case& c : {Case{"rail", "AQ"}, Case{"top", "AQ   Aysel"}}) {
        SCOPED_TRACE(c.shell);
        shell(c.shell);
        ui::Button* user = button_starting(c.button_start);
        ASSERT_NE(user, nullptr);
        window->popups.clear();
        user->invoke();
        ASSERT_EQ(window->popups.size(), 1u);
        EXPECT_EQ(window->popups[0].anchor, user);
        EXPECT_EQ(window->popups[0].width, 250);
        EXPECT_EQ(window->popups[0].texts, menu_texts(window->bars()._user_menu_items()));
        EXPECT_EQ(window->popups[0].texts.size(), 8u);  // an administrator's menu
    }
}

TEST_F(UserMenu, EachEntryRunsItsOperation) {
    shell("rail");
    auto run = [&](const std::string& text) {
        for (const auto& item : window->bars()._user_menu_items())
            if (item && item->text == text) {
                item->command();
                settle();
                return true;
            }
        return false;
    };
    ui::set_appearance_mode("light");
    ASSERT_TRUE(run("🌙  Tünd tema"));
    EXPECT_TRUE(window->_is_dark());
    EXPECT_EQ(window->shop_store()->get_meta("ui_theme", ""), "dark");

    window->full_screen.reset();  // as the window system tells it
    const bool was_full = window->fullscreen();
    ASSERT_TRUE(run(was_full ? "▢  Pəncərə" : "⬛  Bütöv ekran"));
    EXPECT_EQ(window->shop_store()->get_meta("ui_fullscreen", ""), was_full ? "0" : "1");

    ASSERT_TRUE(run("🔑  Şifrəmi dəyiş"));
    EXPECT_EQ(window->password_changes, std::vector<bool>{false});  // the plain change, not forced
    ASSERT_TRUE(run("💾  Nüsxə al"));
    EXPECT_EQ(window->backups, 1);
    // "—  Kiçilt" asks the window manager, which these tests have not (the placement tests
    // run minimising with one).
    ASSERT_TRUE(run("🚪  Çıxış"));
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_EQ(window->login_panels, 1);
}

}  // namespace
}  // namespace varokan::app::menu_test
