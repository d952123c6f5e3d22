// The branches window on the main window, against the branch network's test relay: the tabs
// of a store outside a network, the settings tab's code check, and at the centre the
// invitation (code, countdown, the request noticed), the devices tab with the same six
// digits as the joining store, the approval on a worker and the new device listed.
#include <gtest/gtest.h>

#include "app/screens/branches/branches_open.h"
#include "app/screens/branches/branches_window.h"
#include "net/filial/branch_config.h"
#include "net/filial/catalogue_changes.h"
#include "store/product_fields.h"
#include "ui/check_box.h"
#include "net/filial/membership.h"
#include "platform/screen_capture.h"
#include "tests/app/net_diag/lan_till_window.h"
#include "tests/app/widget_walk.h"
#include "tests/filial/relay_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::testing {
namespace {

using app::BranchesWindow;

// A code as people type it, "482 917".
std::string grouped_code_of(const std::string& code) { return code.substr(0, 3) + " " + code.substr(3); }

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
        ui::set_appearance_mode("light");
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
        EXPECT_TRUE(run_until([&] { return shows_text(w->body, c.line); }, 8000)) << c.typed;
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
    relay->control(Record{{"action", "slow"}, {"of", "br_inv_new"}, {"ms", 800}});
    button(w->body, "＋  Filial dəvət et")->invoke();
    // The code is asked for on a worker: the button waits for the answer.
    EXPECT_EQ(text_of(button(w->body, "＋  Filial dəvət et")->cget("state")), "disabled");
    EXPECT_FALSE(dialog("Dəvət kodu"));
    ASSERT_TRUE(run_until([&] { return dialog("Dəvət kodu") != nullptr; }, 8000));
    EXPECT_EQ(text_of(button(w->body, "＋  Filial dəvət et")->cget("state")), "normal");
    ui::Toplevel* inv = dialog("Dəvət kodu");
    EXPECT_TRUE(shows_text(inv, "«Nərimanov» üçün dəvət kodu"));
    bool qr_shown = false;  // the code's QR picture, beside the digits
    for (auto* l : widgets_under<ui::Label>(inv)) qr_shown = qr_shown || !l->cget("image").is_null();
    EXPECT_TRUE(qr_shown);
    std::string code;
    for (const std::string& t : texts_under(inv))
        if (t.size() == 7 && t[3] == ' ') code = t.substr(0, 3) + t.substr(4);
    ASSERT_EQ(code.size(), 6u);
    const auto texts = texts_under(inv);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("⏱ 1", 0) == 0; }));
    picture("invite");
    for (auto* l : widgets_under<ui::Label>(inv))  // the help text wraps inside the dialog
        EXPECT_LE(l->req_width(), inv->width()) << text_of(l->cget("text"));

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

    // The same tab in the dark appearance.
    ui::set_appearance_mode("dark");
    w = open(app::BR_TAB_DEVICES);
    ASSERT_TRUE(run_until([&] { return shows_text(w->body, "🔑 Çıxar"); }, 8000));
    picture("devices_dark");
    w->show(app::BR_TAB_SETTINGS);
    picture("settings_dark");
}

// Creating a network from the settings tab while the relay is slow: the call returns at once,
// the sending buttons wait, the window's timers keep running, and once the relay answered
// the window opens again with the centre's tabs at "Cihazlar".
TEST_F(BranchesWindowTest, CreateWaitsOnAWorkerAndReopensAtTheDevices) {
    auto w = open(app::BR_TAB_SETTINGS);
    ASSERT_TRUE(w);
    const auto entries = widgets_under<ui::Entry>(w->body);
    ASSERT_EQ(entries.size(), 6u);  // the code, the new network's two, the older join's three
    entries[1]->insert("0", "Şəbəkə");
    entries[2]->insert("0", "  Mərkəz  ");
    relay->control(Record{{"action", "slow"}, {"of", "br_create"}, {"ms", 1500}});
    const auto started = std::chrono::steady_clock::now();
    button(w->body, "Yarat")->invoke();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(700));
    EXPECT_TRUE(shows_text(w->body, "Qoşulur…"));
    for (auto* b : widgets_under<ui::Button>(w->body))
        if (text_of(b->cget("text")) == "Yarat" || text_of(b->cget("text")) == "Qoşul")
            EXPECT_EQ(text_of(b->cget("state")), "disabled") << text_of(b->cget("text"));
    int ticks = 0;
    std::function<void()> tick = [&] {
        ++ticks;
        window->after(100, tick);
    };
    window->after(100, tick);
    ASSERT_TRUE(run_until([&] { return ticks >= 6; }, 3000));
    EXPECT_FALSE(filial::linked(filial::cfg(*window->shop_store())));  // the relay still holds it
    ASSERT_TRUE(run_until([&] {
        auto now = BranchesWindow::current();
        return now && now != w && now->tab_now() == app::BR_TAB_DEVICES;
    }, 10000));
    const Record c = filial::cfg(*window->shop_store());
    EXPECT_TRUE(filial::is_centre(c));
    EXPECT_EQ(field(c, "branch"), "Mərkəz");
    EXPECT_EQ(BranchesWindow::current()->seg->values().size(), 5u);
}

// Joining by an invitation code typed on this computer: the waiting window shows the same
// six digits as the centre's list, and the centre's approval opens the member's settings.
TEST_F(BranchesWindowTest, JoinByCodeShowsTheCentresDigitsAndOpensTheMemberSettings) {
    Shop centre("Mərkəz");
    ASSERT_EQ(filial::create(*centre.store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record inv = filial::invite_new(*centre.store, "Gəncə");
    ASSERT_EQ(inv["ok"], true);
    auto w = open(app::BR_TAB_SETTINGS);
    ASSERT_TRUE(w);
    ui::Entry* code = widgets_under<ui::Entry>(w->body).front();
    code->insert("0", grouped_code_of(text_of(inv["code"])));
    button(w->body, "Qoşul")->invoke();
    ASSERT_TRUE(run_until([&] { return dialog("Təsdiq gözlənilir") != nullptr; }, 8000));
    EXPECT_FALSE(filial::join_pending(*window->shop_store()).is_null());

    // The centre offers its value; the joiner's window then shows the digits over both.
    ASSERT_EQ(filial::requests_pending(*centre.store)["items"].size(), 1u);
    std::string shown;
    ASSERT_TRUE(run_until([&] {
        ui::Toplevel* wait = dialog("Təsdiq gözlənilir");
        for (const std::string& t : wait ? texts_under(wait) : std::vector<std::string>{})
            if (t.size() == 6 && t.find_first_not_of("0123456789") == std::string::npos) shown = t;
        return !shown.empty();
    }, 15000, 100));
    picture("join_wait");
    Record items;
    ASSERT_TRUE(run_until([&] {
        items = filial::requests_pending(*centre.store)["items"];
        return items.size() == 1 && items[0]["state"] == "ready";
    }, 15000, 300));
    EXPECT_EQ(field(items[0], "check"), shown);
    ASSERT_EQ(filial::request_answer(*centre.store, field(items[0], "rid"), field(items[0], "A"), true)["ok"], true);
    ASSERT_TRUE(run_until([&] {
        auto now = BranchesWindow::current();
        return now && now != w && dialog("Təsdiq gözlənilir") == nullptr;
    }, 15000));
    EXPECT_EQ(BranchesWindow::current()->tab_now(), app::BR_TAB_SETTINGS);
    EXPECT_TRUE(filial::linked(filial::cfg(*window->shop_store())));
    EXPECT_NE(std::find(dialogs->messages.begin(), dialogs->messages.end(),
                        "info|Filiallar|✓ Mərkəz təsdiqlədi — filial şəbəkəyə qoşuldu."),
              dialogs->messages.end());
    auto member = BranchesWindow::current();
    EXPECT_TRUE(shows_text(member->body, "✓  Yadda saxla"));
    EXPECT_TRUE(shows_text(member->win, "🏬  Filiallar — Şəbəkə"));
    EXPECT_FALSE(shows_text(member->body, "Yeni filialı qoşmaq üçün: «Cihazlar» → «＋ Filial dəvət et» (bir dəfəlik kod + sizin təsdiqiniz)."));
    picture("member_settings");

    // A branch that starts sending its goods cards sends only what changes after that.
    StoreInterface& here = *window->shop_store();
    Record p = PRODUCT_DEFAULTS;
    p["name"] = "Çay";
    p["price"] = 3;
    here.add_product(p);
    ASSERT_NE(filial::cfg(here)["send_cat"], true);
    ASSERT_FALSE(filial::cat_changes(here).first.empty()) << "the whole catalogue, had it been sent at once";
    for (auto* b : widgets_under<ui::CheckBox>(member->body))
        if (text_of(b->cget("text")).rfind("Bu filialdakı mal kartlarını", 0) == 0) b->toggle();
    button(member->body, "✓  Yadda saxla")->invoke();
    EXPECT_EQ(dialogs->messages.back(), "info|Filiallar|Yadda saxlanıldı.");
    EXPECT_EQ(filial::cfg(here)["send_cat"], true);
    EXPECT_TRUE(filial::cat_changes(here).first.empty());
}

TEST_F(BranchesWindowTest, TheCornerNoticeOpensItsScreenOnceAndClosesByItself) {
    int opened = 0;
    ui::Toplevel* toast = branch_toast(window->look(), window.get(), "2 filial köçürməsi qəbul gözləyir", [&] { ++opened; });
    run_until([] { return false; }, 200);
    EXPECT_TRUE(shows_text(toast, "2 filial köçürməsi qəbul gözləyir"));
    EXPECT_EQ(ui::Tk::get().call({"wm", "overrideredirect", toast->path()}), "1");  // a borderless notice
    ui::Button* bax = nullptr;
    for (auto* b : widgets_under<ui::Button>(toast))
        if (text_of(b->cget("text")) == "Bax") bax = b;
    ASSERT_NE(bax, nullptr);
    const std::string path = toast->path();
    bax->invoke();
    run_until([] { return false; }, 100);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ui::Tk::get().call({"winfo", "exists", path}), "0");
    // Without anything to open: no button, and it goes by itself.
    ui::Toplevel* plain = branch_toast(window->look(), window.get(), "Sinxronlaşdırıldı", nullptr);
    const std::string plain_path = plain->path();
    EXPECT_TRUE(widgets_under<ui::Button>(plain).empty());
    EXPECT_TRUE(run_until([&] { return ui::Tk::get().call({"winfo", "exists", plain_path}) == "0"; }, TOAST_MS + 3000));
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace varokan::testing
