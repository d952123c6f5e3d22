// The login panel: the user list and its labels, the preset user, the first-login line,
// the clock and the new-version notice, built on a bare root window; logging out by
// opening it, and how it looks in both appearances, on the main window.
#include "app/screens/login/login_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "platform/screen_capture.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/app/fake_context.h"
#include "tests/app/screens/login/fake_login_host.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::testing {
namespace {

using app::contains;
using app::lookup;
using app::TextTable;
using ui::Tk;

// Every label text in the tree under `w`, depth first.
void label_texts(const ui::Widget& w, Texts& out) {
    for (const auto& child : w.children()) {
        // Only labels are collected; the text on a button is not seen here and has to be found
        // with button_with.
        if (child->kind() == "Label") out.push_back(text_of(child->cget("text")));
        // Descends into every child, labels or not, since labels sit inside nested frames. The
        // text of `w` itself is never added.
        label_texts(*child, out);
    }
}

void settle(int ms = 150) {
    // Runs the event loop until the time is up, so timers and redraws happen as they would in the
    // running program.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) Tk::get().update();
}

// The panel alone, on a bare root window over the test's context and host.
class LoginPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        // Set before the store is opened, so that each test works on a new database in its own
        // temporary folder.
        set_data_dir(dir.path().string());
        store = open_store("market");
        // A borrowed pointer: the fixture keeps the store, and the context must not outlive it.
        ctx.store = store.get();
        root = std::make_unique<ui::RootWindow>();
        root->geometry("1280x760+0+0");
        // The host keeps references to the root and the context, so the root has to exist first.
        host = std::make_unique<FakeLoginHost>(*root, ctx);
        // A new database holds the first administrator only; the shop adds its staff.
        ASSERT_TRUE(store->add_user("kassir1", "4567", "Kassir", "Kassir Bir").is_null());
        // add_user answers with a null record on success; anything else stops the set-up here.
        ASSERT_TRUE(store->add_user("operator1", "7890", "Operator", "Operator Bir").is_null());
    }
    void TearDown() override {
        // The root goes while the interpreter is still running, and takes the panel with it; only
        // then is Tk shut down.
        root.reset();
        Tk::shutdown();
    }
    // A new panel in place of the one before.
    app::LoginPanel& show() {
        // Without this the old panel's labels would stay under the root and panel_texts would mix
        // them with the new ones. A reference from an earlier show() is no longer valid after
        // this.
        if (panel) panel->destroy();
        panel = root->make<app::LoginPanel>(ctx, *host);
        return *panel;
    }
    Texts panel_texts() {
        Texts out;
        label_texts(*root, out);
        return out;
    }
    TempDir dir;
    std::unique_ptr<DataStore> store;
    FakeContext ctx;
    std::unique_ptr<ui::RootWindow> root;
    std::unique_ptr<FakeLoginHost> host;
    // Owned by the root window, not by the fixture; null until the first show().
    app::LoginPanel* panel = nullptr;
};

TEST_F(LoginPanel, UserLabelsAreDistinctAndMapToLoginNames) {
    // One user for each rule. " Kassir " trims to a label already taken by k1, so k2 becomes
    // "Kassir (k2)". An empty and a null full name both fall back to the login name. The user with
    // active 0 is dropped, while 1 and true both count as active.
    const Record users = Record::array({
        Record{{"username", "k1"}, {"full_name", "Kassir"}, {"active", 1}},
        Record{{"username", "k2"}, {"full_name", " Kassir "}, {"active", 1}},
        Record{{"username", "anon"}, {"full_name", ""}, {"active", 1}},
        Record{{"username", "old"}, {"full_name", "Köhnə"}, {"active", 0}},
        Record{{"username", "nul"}, {"full_name", nullptr}, {"active", true}},
    });
    EXPECT_EQ(
        app::LoginPanel::login_user_labels(users),
        (TextTable{{"Kassir", "k1"}, {"Kassir (k2)", "k2"}, {"anon", "anon"}, {"nul", "nul"}}));
    // A null record in place of a user array gives an empty table, not an error.
    EXPECT_TRUE(app::LoginPanel::login_user_labels(Record()).empty());
}

TEST_F(LoginPanel, TheFieldShowsTheRememberedUserElseTheFirst) {
    ASSERT_TRUE(store->add_user("eski1", "parol1", "Kassir", "Eski Kassir").is_null());
    // Deactivated rather than left out, so that the remembered name exists in the store but has no
    // label in the list.
    ASSERT_TRUE(store->set_active("eski1", false).is_null());
    struct Case {
        std::string last, shown;
    } cases[] = {
        {"", "Administrator"},        // nobody remembered: the first of the list (an Admin)
        {"nobody", "Administrator"},  // a name the store does not know
        {"kassir1", "Kassir Bir"},    // the remembered user's label
        {"eski1", "eski1"},           // an inactive user: the login name itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        // Written before show(), because the panel picks its preset user while it is built.
        store->set_meta("last_username", c.last);
        EXPECT_EQ(show().username_entry->get(), c.shown);
    }
    // The panel from the last case is still up. Its list follows neither the order of creation
    // (kassir1 came before operator1) nor the alphabet, and eski1 is not in it.
    EXPECT_EQ(panel->username_entry->values(),
              (Texts{"Administrator", "Operator Bir", "Kassir Bir"}));
    // lookup gives a null pointer for an unknown label, so it is checked before the next line
    // dereferences it.
    ASSERT_NE(lookup(panel->_login_users, "Operator Bir"), nullptr);
    EXPECT_EQ(*lookup(panel->_login_users, "Operator Bir"), "operator1");
}

TEST_F(LoginPanel, FirstLoginLineNamesTheLoginButNeverThePassword) {
    const std::string hint = show()._first_login_hint();
    ASSERT_FALSE(hint.empty());
    // rfind with position 0 tests for a prefix, so the rest of the line may be worded freely.
    EXPECT_EQ(hint.rfind("İlk giriş: admin1", 0), 0u);
    EXPECT_EQ(hint.find("123"), std::string::npos);
    EXPECT_TRUE(contains(panel_texts(), hint));
    // Goes over every label on the panel, as the password could also leak outside the hint.
    for (const std::string& text : panel_texts())
        EXPECT_EQ(text.find("123"), std::string::npos) << text;
    // After the first administrator's first login the line is gone.
    ASSERT_TRUE(store->authenticate("admin1", "123").is_object());
    // The login went straight to the store, so a new panel is built to read the changed state.
    EXPECT_EQ(show()._first_login_hint(), "");
    EXPECT_FALSE(contains(panel_texts(), hint));
}

TEST_F(LoginPanel, ShopBlockAndFooter) {
    struct Case {
        // Without a business name the edition's name stands in. With one, it is upper-cased by
        // Azerbaijani rules: "ilkin" becomes "İLKİN" with dotted capitals, where a plain ASCII
        // conversion would give "ILKIN".
        Record settings;
        std::string name;
        bool address;
    } cases[] = {
        {Record::object(), "MARKET", false},
        {Record{{"business_name", "ilkin ərzaq"}, {"business_address", "Bakı, Nizami küç. 5"}},
         "İLKİN ƏRZAQ", true},
    };
    for (const Case& c : cases) {
        // Set before show(), since the shop block is filled in when the panel is built.
        host->settings = c.settings;
        show();
        const Texts texts = panel_texts();
        EXPECT_TRUE(contains(texts, c.name)) << c.name;
        EXPECT_EQ(contains(texts, "Bakı, Nizami küç. 5"), c.address);
        EXPECT_TRUE(contains(texts, "  Varokan  ·  Market"));
        // The version comes from app_version, so a new release does not break the expected text.
        EXPECT_TRUE(contains(texts, "Market  " + app_version("market") + "   ·   "));
        EXPECT_TRUE(contains(texts, "varokan.az"));
    }
}

TEST_F(LoginPanel, ClockTextAndItsNextTick) {
    // The first argument is the weekday counted from Monday as 0, so 2 is "Çərşənbə". It is used
    // as given and not worked out from the date: 31 December 2025 is really a Wednesday, yet 6
    // yields "Bazar".
    EXPECT_EQ(app::LoginPanel::login_date_text(2, 7, 1, 2026), "Çərşənbə, 7 yanvar 2026");
    EXPECT_EQ(app::LoginPanel::login_date_text(6, 31, 12, 2025), "Bazar, 31 dekabr 2025");
    // The delay runs to the start of the next minute, (60 - second) * 1000: second 58 gives 2000
    // ms, and second 0 gives a full minute rather than 0, which would make the timer fire again at
    // once.
    struct Case {
        int second, ms;
    } cases[] = {{0, 60000}, {30, 30000}, {58, 2000}, {59, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(app::LoginPanel::login_tick_delay_ms(c.second), c.ms) << c.second;
}

TEST_F(LoginPanel, TheNewVersionNoteFollowsTheAnnouncement) {
    store->set_meta(
        "update_info",
        R"({"version": "99.1", "message": "Sürətli kassa", "url": "https://varokan.az/yukle"})");
    show();
    settle();
    ui::Label* note = panel->_login_upd;
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(text_of(note->cget("text")), "🔔  Yeni versiya 99.1 mövcuddur — ətraflı");
    EXPECT_EQ(note->manager(), "pack");

    // The details box first, the download page after it is closed.
    size_t opened_before_close = 99;
    // Runs while the fake box is showing and notes how many pages are open by then. The starting
    // value 99 makes the check below fail if the box never appears.
    ctx.fake_dialogs.on_message = [&] { opened_before_close = host->opened.size(); };
    // A generated click rather than a direct call, so the label's mouse binding is tested too.
    Tk::get().call({"event", "generate", note->path(), "<Button-1>", "-x", "3", "-y", "3"});
    settle(50);
    EXPECT_EQ(
        ctx.fake_dialogs.messages,
        Texts{"info|Yeni versiya|Varokan-nun yeni versiyası: 99.1 (sizdə " + app_version("market") +
              ").\n\nSürətli kassa\n\nYükləmək üçün: https://varokan.az/yukle\n\n"});
    EXPECT_EQ(opened_before_close, 0u);
    EXPECT_EQ(host->opened, Texts{"https://varokan.az/yukle"});

    // Gone: hidden, not destroyed; back: shown again. A bare announcement opens no page.
    store->set_meta("update_info", R"({"version": "1.0"})");
    // Refreshes the same panel instead of building a new one, because `note` must stay the same
    // widget through hiding and showing.
    panel->_login_update_refresh();
    // An empty manager name means the label is no longer packed, though the widget still exists.
    EXPECT_EQ(note->manager(), "");
    EXPECT_TRUE(note->exists());
    store->set_meta("update_info", R"({"version": "99.2"})");
    panel->_login_update_refresh();
    EXPECT_EQ(note->manager(), "pack");
    // This announcement has neither message nor address, so the box text stops after the version
    // line and the count of opened pages stays at 1.
    panel->_login_update_info();
    EXPECT_EQ(ctx.fake_dialogs.messages.back(),
              "info|Yeni versiya|Varokan-nun yeni versiyası: 99.2 (sizdə " + app_version("market") +
                  ").\n\n");
    EXPECT_EQ(host->opened.size(), 1u);

    // Nothing to refresh after the notice has gone.
    note->destroy();
    // Nothing is expected afterwards: the test passes if the refresh copes with a label that has
    // been destroyed.
    panel->_login_update_refresh();
}

// The button under `w` whose text is `text`, or null.
ui::Button* button_with(const ui::Widget& w, const std::string& text) {
    for (const auto& child : w.children()) {
        // The kind is checked first, which is what makes the cast to Button valid.
        if (child->kind() == "Button" && text_of(child->cget("text")) == text)
            return static_cast<ui::Button*>(child.get());
        // Depth first, and the first match wins; a text used on two buttons would always give the
        // earlier one.
        if (ui::Button* inner = button_with(*child, text)) return inner;
    }
    return nullptr;
}

TEST_F(LoginPanel, TheWindowButtonsAndTheDemoLinesAskTheWindow) {
    struct Case {
        bool demo;
        std::string button, step;
    } cases[] = {
        {false, "—", "minimise"},
        {false, "✕", "close"},
        {false, "🎬  Demo mağazaya bax — hazır mallar, satışlar, hesabatlar", "enter_demo"},
        {true, "◀  Demo-dan çıx — öz bazama qayıt", "leave_demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The panel chooses between the demo and the normal lines while it is built, so the flag
        // has to be set before show().
        host->demo = c.demo;
        host->steps.clear();
        show();
        ui::Button* button = button_with(*root, c.button);
        ASSERT_NE(button, nullptr);
        button->invoke();
        // Compares the whole list, so a button that asked for a second step as well would fail.
        EXPECT_EQ(host->steps, Texts{c.step});
    }
    // The demo shows its password instead of the first-login line.
    EXPECT_EQ(panel->_first_login_hint(), "");
    EXPECT_TRUE(
        contains(panel_texts(), "🎬 Demo mağaza — hər istifadəçinin şifrəsi: " + DEMO_PASSWORD()));
    // The panel of the last case, with the demo open, is still shown; it must not offer to enter
    // the demo again.
    EXPECT_EQ(button_with(*root, cases[2].button), nullptr);
}

// The panel as the main window shows it, in the edition's login colours.
class StyledWindow : public app::MainWindow {
  public:
    using MainWindow::MainWindow;
    // The edition's login colours for the next panel.
    void use_login_style(const Record& style) { edition_.LOGIN_STYLE = style; }
};

class LoginPanelWindow : public WindowFixture<StyledWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->geometry("1280x760+0+0");
        window->replace_store(window->open_local_store("market"));
    }
    void TearDown() override {
        // The appearance mode is shared by the whole process and the login panel changes it, so it
        // is put back for the tests that follow.
        ui::set_appearance_mode("light");
        WindowFixture::TearDown();
    }
    // The cast to a reference throws if the window holds some other kind of store, so no null has
    // to be checked.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
};

TEST_F(LoginPanelWindow, OpeningItLogsOutAndDropsTheSale) {
    // Builds the state of a working cashier by hand: a signed-in user, an actor on the store and a
    // sale with one line. Opening the panel has to clear all three.
    window->set_signed_in_user(
        Record{{"username", "kassir1"}, {"full_name", "Kassir Bir"}, {"role", "Kassir"}});
    window->shop_store()->set_actor("kassir1", "Kassir Bir");
    window->cart.lines = cart_of(Record::array({Record{{"pid", "p1"}}}));
    window->show_login_panel();
    window->show_login_panel();  // twice in a row leaves one panel
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_TRUE(window->cart.empty());
    // The panel is the window's only child, so nothing of the earlier screen or of the first panel
    // is left.
    EXPECT_EQ(window->children().size(), 1u);
    ASSERT_NE(window->login_panel(), nullptr);
    EXPECT_EQ(window->children().front()->path(), window->login_frame->path());
    EXPECT_EQ(window->login_frame, window->login_panel());
    EXPECT_EQ(ui::appearance_mode(), "dark");
    // Writes a row through the store itself; its empty user name shows that the actor was reset
    // along with the window's user.
    window->shop_store()->audit("Yoxlama", "");  // no actor any more
    EXPECT_EQ(count_rows(db(), "audit_log WHERE action = 'Yoxlama' AND username = ''"), 1);
    // The password field has the keyboard.
    settle(1000);
    // Tk reports the inner entry as focused, not the widget around it, hence entry_path rather
    // than path.
    EXPECT_EQ(Tk::get().call({"focus"}), window->login_panel()->password_entry->entry_path());
}

TEST_F(LoginPanelWindow, LooksCleanInDarkAndLight) {
    const std::filesystem::path out = varokan::testing::screenshot_folder();
    window->settings = Record{{"business_name", "Bərəkət Market"},
                              {"business_address", "Bakı, Nizami küçəsi 12"},
                              {"business_phone", "+994 50 123 45 67"}};
    const Record light{{"mode", "light"},        {"left", "#eef3f0"}, {"right", "#ffffff"},
                       {"line", "#dde5e0"},      {"text", "#122019"}, {"muted", "#6b7c73"},
                       {"acc", app::COLOR_BRAND}};
    // The empty style stands for the edition's default look, which is dark; the second replaces
    // the colours and the mode.
    for (const auto& [name, style] : {std::pair{"dark", Record()}, std::pair{"light", light}}) {
        window->use_login_style(style);
        window->show_login_panel();
        // Put in by hand, without a failed login, so that the pictures also show the error line.
        window->login_panel()->login_error->configure(
            Record{{"text", "İstifadəçi adı və ya şifrə yanlışdır!"}});
        settle(400);
        EXPECT_EQ(ui::appearance_mode(), name);
        // winfo id gives the window number as hexadecimal text, hence base 16.
        platform::capture_png(std::stoull(Tk::get().call({"winfo", "id", "."}), nullptr, 16),
                              (out / (std::string("login_panel_") + name + ".png")).string());
    }
}

}  // namespace
}  // namespace varokan::testing
