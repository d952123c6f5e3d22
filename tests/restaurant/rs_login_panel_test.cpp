// The restaurant login panel: its clock and date line, the notice of a newer version, the
// last user filled in, the focus, and the login form checked by the store on Enter.
#include "restaurant/rs_login_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "tests/restaurant/rs_window_fixture.h"
#include "ui/combo_box.h"
#include "ui/entry.h"

namespace varokan::restaurant {
namespace {

TEST(RsLoginDateLine, WeekdayDayWithoutZeroAndMonth) {
    const struct {
        int weekday, day, month;
        const char* line;
    } cases[] = {{4, 5, 12, "Cümə, 5 dekabr"},
                 {6, 1, 1, "Bazar, 1 yanvar"},
                 {0, 9, 3, "Bazar ertəsi, 9 mart"},
                 {1, 31, 8, "Çərşənbə axşamı, 31 avqust"},
                 {5, 10, 10, "Şənbə, 10 oktyabr"}};
    for (const auto& c : cases)
        EXPECT_EQ(RsLoginPanel::rs_date_line(c.weekday, c.day, c.month), c.line);
}

class RsLoginPanelTest : public RsWindowTest {
  protected:
    RsLoginPanel* panel() { return window->rs_login_panel(); }
    void show() {
        window->show_login_panel();
        app::loop::settle();
        ASSERT_NE(panel(), nullptr);
    }
};

TEST_F(RsLoginPanelTest, ClockShowsHoursMinutesAndTheAzerbaijaniDate) {
    window->store->set_meta("ui_theme", "Light");  // only exactly "light" is light
    show();
    EXPECT_EQ(ui::appearance_mode(), "dark");
    const std::string shown = text_of(panel()->time_label->cget("text"));
    EXPECT_TRUE(std::regex_match(shown, std::regex("[0-2][0-9]:[0-5][0-9]"))) << shown;
    const std::time_t now = std::time(nullptr);
    std::tm lt{};
    localtime_r(&now, &lt);
    EXPECT_EQ(text_of(panel()->date_label->cget("text")),
              RsLoginPanel::rs_date_line((lt.tm_wday + 6) % 7, lt.tm_mday, lt.tm_mon + 1));
    EXPECT_EQ(RsLoginPanel::TICK_MS, 20000);
    // Once the panel is replaced, a late tick or notice refresh does nothing.
    window->show_setup();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NO_THROW(window->_login_update_refresh());
}

TEST_F(RsLoginPanelTest, UpdateNoticeAppearsAboveTheFooterOnlyForANewerVersion) {
    window->store->set_meta("update_info_app", "restoran");
    const struct {
        const char* stored;
        const char* text;  // "" : not on the card
    } cases[] = {{R"({"version": "9.4.1", "url": "https://varokan.az/y"})",
                  "Yeni versiya 9.4.1 mövcuddur — ətraflı"},
                 {"", ""},
                 {R"({"version": "0.1"})", ""},
                 {"not json", ""}};
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        window->store->set_meta("update_info", c.stored);
        window->_login_update_refresh();
        ui::Label* notice = panel()->_login_upd;
        EXPECT_EQ(notice->manager(), std::string(c.text).empty() ? "" : "place");
        if (*c.text) {
            EXPECT_EQ(text_of(notice->cget("text")), c.text);
        }
    }
}

TEST_F(RsLoginPanelTest, LastUserIsFilledInAndEnterChecksTheForm) {
    const Record users = window->store->list_users();
    ASSERT_FALSE(users.empty());
    const std::string login = text_of(users[0]["username"]);
    window->store->set_meta("last_username", login);
    show();
    const std::string* label = nullptr;
    for (const auto& [shown, name] : panel()->_login_users)
        if (name == login) label = &shown;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(panel()->username_entry->get(), *label);
    app::loop::wait(400);  // past the focus step
    EXPECT_EQ(tk({"focus"}), panel()->password_entry->entry_path());

    tk({panel()->password_entry->entry_path(), "insert", "0", "yanlış-şifrə"});
    tk({"event", "generate", panel()->password_entry->entry_path(), "<KeyPress-Return>", "-when",
        "now"});
    app::loop::settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(text_of(panel()->login_error->cget("text")), "İstifadəçi adı və ya şifrə yanlışdır!");
    EXPECT_EQ(panel()->password_entry->get(), "");

    // An unknown last user leaves the box empty, and the focus goes to it.
    window->store->set_meta("last_username", "heç-kim");
    show();
    EXPECT_EQ(panel()->username_entry->get(), "");
    app::loop::wait(400);
    EXPECT_EQ(tk({"focus"}), panel()->username_entry->entry_path());
    // Enter in the user box moves on to the password.
    tk({"event", "generate", panel()->username_entry->entry_path(), "<KeyPress-Return>", "-when",
        "now"});
    app::loop::settle();
    EXPECT_EQ(tk({"focus"}), panel()->password_entry->entry_path());
}

}  // namespace
}  // namespace varokan::restaurant
