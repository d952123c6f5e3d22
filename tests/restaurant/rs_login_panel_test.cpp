// The restaurant login panel: its clock and date line, the notice of a newer version, the
// last user filled in, the focus, and the login form checked by the store on Enter.
#include "restaurant/shell/rs_login_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_store.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/theme.h"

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
    window->shop_store()->set_meta("ui_theme", "Light");  // only exactly "light" is light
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
    window->shop_store()->set_meta("update_info_app", "restoran");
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
        window->shop_store()->set_meta("update_info", c.stored);
        // Through the shared window's hook, as the maker panel's ping calls it.
        static_cast<app::MainWindow&>(*window)._login_update_refresh();
        ui::Label* notice = panel()->_login_upd;
        EXPECT_EQ(notice->manager(), std::string(c.text).empty() ? "" : "place");
        if (*c.text) {
            EXPECT_EQ(text_of(notice->cget("text")), c.text);
        }
    }
}

TEST_F(RsLoginPanelTest, LastUserIsFilledInAndEnterChecksTheForm) {
    const Record users = window->shop_store()->list_users();
    ASSERT_FALSE(users.empty());
    const std::string login = text_of(users[0]["username"]);
    window->shop_store()->set_meta("last_username", login);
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
    window->shop_store()->set_meta("last_username", "heç-kim");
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

// The brand half is dark and takes 42 % of the width in both looks; the login side
// follows the look. Name, address and the rule under the name; no address, no line.
TEST_F(RsLoginPanelTest, BrandHalfIsAlwaysDarkAndTheFormFollowsTheLook) {
    const struct {
        const char* look;
        const char* address;
    } cases[] = {{"light", "Şəki, M. F. Axundzadə 7"}, {"dark", ""}, {"Tünd", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        window->shop_store()->set_meta("ui_theme", c.look);
        window->settings = Record{{"business_name", "Çinar"}, {"business_address", c.address}};
        show();
        EXPECT_EQ(ui::appearance_mode(), std::string(c.look) == "light" ? "light" : "dark");
        app::loop::settle();
        ui::Widget* half = panel()->children().front().get();
        EXPECT_EQ(ui::hex_of(ui::rgb_of(text_of(half->cget("fg_color")))),
                  ui::hex_of(ui::rgb_of("#141210")));
        EXPECT_NEAR(half->width(), 0.42 * window->width(), 1.5);
        EXPECT_EQ(ui::hex_of(ui::rgb_of(text_of(panel()->card->cget("fg_color")))),
                  ui::hex_of(ui::rgb_of(window->_card())));
        EXPECT_EQ(panel()->card->root_x(), half->root_x() + half->width());
        Texts brand = label_texts(*half);
        brand.resize(brand.size() - 2);  // the clock and the date
        Texts expected = {"●", "  Varokan  ·  Restoran", "Çinar"};
        if (*c.address) expected.push_back(c.address);
        EXPECT_EQ(brand, expected);
        const Texts form = label_texts(*panel()->card);
        for (const std::string& text :
             Texts{"Xoş gəlmisiniz", "Davam etmək üçün daxil olun", "İSTİFADƏÇİ", "ŞİFRƏ",
                   "Varokan Restoran  " + RS_VERSION + "   ·   ", "varokan.az"})
            EXPECT_NE(std::find(form.begin(), form.end(), text), form.end()) << text;
        EXPECT_EQ(button_texts(*panel()->card),
                  (Texts{"Daxil ol   →", "Front office  ·  PIN ilə giriş"}));
        EXPECT_EQ(panel()->username_entry->width(), 340);
    }
}

// The hint names the default administrator while it has never logged in, and never a
// password.
TEST_F(RsLoginPanelTest, FirstLoginHintNamesTheLoginButNeverThePassword) {
    show();
    const std::string hint = panel()->first_login_hint();
    EXPECT_EQ(hint.rfind("İlk giriş: admin1 / ", 0), 0u) << hint;
    const Texts texts = label_texts(*panel());
    EXPECT_NE(std::find(texts.begin(), texts.end(), hint), texts.end());
    for (const std::string& text : texts) EXPECT_EQ(text.find("123"), std::string::npos) << text;
    ASSERT_TRUE(window->shop_store()->authenticate("admin1", "123").is_object());
    show();
    EXPECT_EQ(panel()->first_login_hint(), "");
    for (const std::string& text : label_texts(*panel()))
        EXPECT_EQ(text.rfind("İlk giriş", 0), std::string::npos) << text;
}

// Same full names are told apart by the login name; an inactive remembered user is put in
// by login name (and still cannot log in), the focus then on the password.
TEST_F(RsLoginPanelTest, UserListTellsNamesApartAndKeepsAnInactiveRememberedLogin) {
    window->shop_store()->set_actor("admin1", "Administrator");
    window->shop_store()->add_user("aysel1", "Parol-2024x", "Kassir", " Aysel Quliyeva ");
    window->shop_store()->add_user("aysel2", "Parol-2024x", "Kassir", "Aysel Quliyeva");
    window->shop_store()->add_user("gizli", "Parol-2024x", "Kassir", "Gizli");
    window->shop_store()->set_active("gizli", false);
    window->shop_store()->set_meta("last_username", "gizli");
    show();
    const app::TextTable& users = panel()->_login_users;
    ASSERT_NE(app::lookup(users, "Aysel Quliyeva"), nullptr);
    EXPECT_EQ(*app::lookup(users, "Aysel Quliyeva"), "aysel1");
    ASSERT_NE(app::lookup(users, "Aysel Quliyeva (aysel2)"), nullptr);
    EXPECT_EQ(app::lookup(users, "Gizli"), nullptr);
    EXPECT_EQ(panel()->username_entry->get(), "gizli");
    app::loop::wait(400);
    EXPECT_EQ(tk({"focus"}), panel()->password_entry->entry_path());
}

// The panel stops the front office's timer and takes its layer away; its button opens
// the layer from the login.
TEST_F(RsLoginPanelTest, FrontOfficeButtonOpensTheLayerAndThePanelEndsIt) {
    show();
    press(*panel()->card, "Front office  ·  PIN ilə giriş");
    fo::FrontOffice& fo = window->front_office();
    ASSERT_TRUE(fo._fo_alive());
    EXPECT_TRUE(fo._fo_from_login);
    fo._fo_cancel_job();
    bool ran = false;
    fo._fo_arm(100, [&] { ran = true; });
    show();
    EXPECT_FALSE(fo._fo_alive());
    EXPECT_TRUE(fo._fo_job.empty());
    app::loop::wait(200);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace varokan::restaurant
