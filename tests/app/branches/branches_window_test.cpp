// The branches window on the main window, against the branch network's test relay: the tabs
// of a store outside a network, the settings tab's code check, and at the centre the
// invitation (code, countdown, the request noticed), the devices tab with the same six
// digits as the joining store, the approval on a worker and the new device listed.
#include <gtest/gtest.h>

#include "app/screens/branches/branches_open.h"
#include "app/screens/branches/branches_window.h"
#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "platform/screen_capture.h"
#include "tests/app/net_diag/lan_till_window.h"
#include "tests/app/widget_walk.h"
#include "tests/filial/relay_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::testing {
namespace {

using app::BranchesWindow;

class BranchesWindowTest : public LanTillWindow {
  protected:
    void SetUp() override {
        LanTillWindow::SetUp();
        window->replace_store(window->_open_store("market"));
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        relay = std::make_unique<RelayProcess>();
    }
    void TearDown() override {
        if (auto w = BranchesWindow::current()) w->close();
        relay.reset();
        filial::set_relay_settings(std::nullopt);
        LanTillWindow::TearDown();
    }
    std::shared_ptr<BranchesWindow> open(const std::string& tab) {
        app::open_branches_window(*window, tab);
        return BranchesWindow::current();
    }
    ui::Button* button(ui::Widget* under, const std::string& text) {
        for (auto* b : widgets_under<ui::Button>(under))
            if (text_of(b->cget("text")) == text) return b;
        return nullptr;
    }
    ui::Toplevel* dialog(const std::string& title) {
        for (auto* t : widgets_under<ui::Toplevel>(window.get()))
            if (t->exists() && ui::Tk::get().call({"wm", "title", t->path()}) == title) return t;
        return nullptr;
    }
    void picture(const std::string& name) {
        run_until([] { return false; }, 300);
        platform::capture_png(0, (screenshot_folder() / ("branches_" + name + ".png")).string());
    }
    std::unique_ptr<RelayProcess> relay;
};

TEST_F(BranchesWindowTest, OutsideANetworkOnlySettingsAndTheCodeIsCheckedBeforeSending) {
    auto w = open(app::BR_TAB_DEVICES);
    ASSERT_TRUE(w) << (dialogs->messages.empty() ? "" : dialogs->messages.back());
    EXPECT_EQ(w->seg->values(), std::vector<std::string>{app::BR_TAB_SETTINGS});
    EXPECT_EQ(w->tab_now(), app::BR_TAB_SETTINGS);
    ui::Entry* code = widgets_under<ui::Entry>(w->body).front();
    struct Case {
        std::string typed, line;
    };
    // Wrong lengths send nothing; a code that the relay does not know comes back in red.
    const Case cases[] = {{"48291", "6 rəqəmli kodu yazın"},
                          {"4829170", "6 rəqəmli kodu yazın"},
                          {"482 917", "✗ Dəvət kodu səhvdir, vaxtı keçib və ya artıq istifadə olunub"}};
    for (const Case& c : cases) {
        code->erase("0");
        code->insert("0", c.typed);
        button(w->body, "Qoşul")->invoke();
        EXPECT_TRUE(shows_text(w->body, c.line)) << c.typed;
    }
    EXPECT_TRUE(filial::join_pending(*window->shop_store()).is_null());
    picture("outside");
    w->close();
    window->set_signed_in_user(Record{{"username", "k1"}, {"role", "Kassir"}, {"full_name", "Kassir"}});
    EXPECT_FALSE(open(app::BR_TAB_SETTINGS));
    EXPECT_EQ(dialogs->messages.back(), "info|Filiallar|Filiallar bölməsi yalnız Admin üçündür.");
}

// A main window without a shop database (closed, or not yet opened) gets a notice, not a
// window reading a missing store.
TEST_F(BranchesWindowTest, WithoutAShopDatabaseOnlyANotice) {
    window->replace_store(nullptr);
    EXPECT_FALSE(open(app::BR_TAB_SETTINGS));
    EXPECT_EQ(dialogs->messages.back(), "info|Filiallar|Mağazanın bazası açılmayıb.");
}

TEST_F(BranchesWindowTest, InviteJoinSameDigitsApproveAndTheDeviceIsListed) {
    StoreInterface& centre = *window->shop_store();
    ASSERT_EQ(filial::create(centre, "Şəbəkə", "Mərkəz")["ok"], true);
    auto w = open(app::BR_TAB_DEVICES);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->seg->values(), (std::vector<std::string>{"Panel", "Köçürmələr", "Bulud nüsxəsi", "Cihazlar", "Ayarlar"}));
    ASSERT_TRUE(run_until([&] { return shows_text(w->body, "Gözləyən sorğu yoxdur."); }, 8000));

    dialogs->values.push_back("  Nərimanov ");
    button(w->body, "＋  Filial dəvət et")->invoke();
    ui::Toplevel* inv = dialog("Dəvət kodu");
    ASSERT_TRUE(inv);
    EXPECT_TRUE(shows_text(inv, "«Nərimanov» üçün dəvət kodu"));
    std::string code;
    for (const std::string& t : texts_under(inv))
        if (t.size() == 7 && t[3] == ' ') code = t.substr(0, 3) + t.substr(4);
    ASSERT_EQ(code.size(), 6u);
    const auto texts = texts_under(inv);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("⏱ 1", 0) == 0; }));
    picture("invite");

    // The branch, a store of its own, asks to join with the code.
    Shop branch("Nərimanov");
    ASSERT_EQ(filial::join_start(*branch.store, code)["ok"], true);
    // The dialog notices the request and hands over to the devices tab.
    ASSERT_TRUE(run_until([&] { return dialog("Dəvət kodu") == nullptr; }, 12000));
    // The branch looks until the centre's value is in and reveals its own.
    std::string branch_digits;
    ASSERT_TRUE(run_until(
        [&] {
            const Record r = filial::join_poll(*branch.store);
            branch_digits = field(r, "check");
            return !branch_digits.empty() && button(w->body, "✓ Təsdiqlə") != nullptr;
        },
        20000, 200));
    EXPECT_EQ(branch_digits.size(), 6u);
    const auto shown = texts_under(w->body);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& t) {
        return t.find("Yoxlama rəqəmləri: " + branch_digits + "  —") != std::string::npos &&
               t.rfind("«Nərimanov» qoşulmaq istəyir · kompüter: ", 0) == 0;
    }));
    picture("request");

    dialogs->answers.push_back(true);
    button(w->body, "✓ Təsdiqlə")->invoke();
    EXPECT_NE(dialogs->questions.back().find("Filialın ekranında da " + branch_digits + " görünməlidir."),
              std::string::npos);
    // The answer is on its way: the tab's buttons wait for it.
    EXPECT_EQ(text_of(button(w->body, "✗ Rədd et")->cget("state")), "disabled");
    ASSERT_TRUE(run_until([&] { return shows_text(w->body, "Gözləyən sorğu yoxdur."); }, 15000));
    ASSERT_EQ(field(filial::join_poll(*branch.store), "status"), "approved");
    EXPECT_TRUE(filial::linked(filial::cfg(*branch.store)));
    button(w->body, "🔄")->invoke();
    ASSERT_TRUE(run_until([&] { return shows_text(w->body, "🔑 Çıxar"); }, 8000));
    EXPECT_TRUE(shows_text(w->body, "bu kompüter"));
    picture("devices");
}

}  // namespace
}  // namespace varokan::testing
