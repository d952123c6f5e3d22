// The login panel: the user list and its labels, the preset user, the first-login line,
// the clock, logging out by opening it, and how it looks in both appearances.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/colors.h"
#include "app/main_window.h"
#include "platform/screen_capture.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using ui::Tk;

// Runs a real main window against a real data store in a temporary folder, and reads the login
// panel's outcome back from widgets, window fields and database rows. The window subclass records
// dialogs and opened pages instead of showing them, so a test runs on without a user. Before each
// test the fixture opens the store and adds two staff users. Tests then change stored values,
// settings or the session and build the panel again with show_login_panel, which is when the new
// state appears. Widget work that waits for the event loop needs a settle call before it is
// checked.
class TestWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    bool _confirm(const std::string&, const std::string&) override { return true; }
    void _inform(const std::string& title, const std::string& message) override {
        informed.push_back(title);
        informed_text = message;
        // Records how many pages had been opened when the box appeared. Zero here with one page
        // afterwards proves the box came first; the opposite order would leave 1.
        opened_before_close = opened.size();
    }
    void _open_url(const std::string& url) override { opened.push_back(url); }
    void _warn(const std::string& title, const std::string&) override { warned.push_back(title); }
    // The edition's login colours for the next panel.
    void use_login_style(const Record& style) { edition_.LOGIN_STYLE = style; }
    std::vector<std::string> informed, warned, opened;
    std::string informed_text;
    size_t opened_before_close = 0;
};

// Every label text in the tree under `w`, depth first.
void label_texts(const ui::Widget& w, Texts& out) {
    // The starting widget's own text is not collected, only that of its descendants.
    for (const auto& child : w.children()) {
        if (child->kind() == "Label") out.push_back(text_of(child->cget("text")));
        label_texts(*child, out);
    }
}

class LoginPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::init_store_module(true);
        set_data_dir(dir.path().string());
        window = std::make_unique<TestWindow>("market");
        window->geometry("1280x760+0+0");
        window->store = window->open_local_store("market");
        // A new database holds the first administrator only; the shop adds its staff.
        ASSERT_TRUE(db().add_user("kassir1", "4567", "Kassir", "Kassir Bir").is_null());
        ASSERT_TRUE(db().add_user("operator1", "7890", "Operator", "Operator Bir").is_null());
    }
    // The window goes while the Tk interpreter still exists, and the interpreter is shut down
    // last. The appearance mode is shared by the whole process and the panel changes it, so it is
    // put back for the next test.
    void TearDown() override {
        window.reset();
        ui::set_appearance_mode("light");
        Tk::shutdown();
    }
    // The reference cast throws std::bad_cast if the window's store is of another type, so a wrong
    // setup fails at once.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->store); }
    Texts panel_texts() {
        Texts out;
        label_texts(*window, out);
        return out;
    }
    // Keeps handling Tk events until the time is up, so timers and redraws that fall due in
    // between run. A single update would miss timers that are not yet due.
    void settle(int ms = 150) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) Tk::get().update();
    }
    // Declared before the window, so it is destroyed after it and the folder outlives the store
    // that uses it.
    testing::TempDir dir;
    std::unique_ptr<TestWindow> window;
};

TEST_F(LoginPanel, UserLabelsAreDistinctAndMapToLoginNames) {
    // The second name equals the first once trimmed, so it gets its login name in brackets:
    // "Kassir (k2)". An empty or null name falls back to the login name, an inactive user is left
    // out, and active may be 1 or true.
    const Record users = Record::array({
        Record{{"username", "k1"}, {"full_name", "Kassir"}, {"active", 1}},
        Record{{"username", "k2"}, {"full_name", " Kassir "}, {"active", 1}},
        Record{{"username", "anon"}, {"full_name", ""}, {"active", 1}},
        Record{{"username", "old"}, {"full_name", "Köhnə"}, {"active", 0}},
        Record{{"username", "nul"}, {"full_name", nullptr}, {"active", true}},
    });
    EXPECT_EQ(
        MainWindow::login_user_labels(users),
        (TextTable{{"Kassir", "k1"}, {"Kassir (k2)", "k2"}, {"anon", "anon"}, {"nul", "nul"}}));
    EXPECT_TRUE(MainWindow::login_user_labels(Record()).empty());
}

TEST_F(LoginPanel, TheFieldShowsTheRememberedUserElseTheFirst) {
    ASSERT_TRUE(db().add_user("eski1", "parol1", "Kassir", "Eski Kassir").is_null());
    ASSERT_TRUE(db().set_active("eski1", false).is_null());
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
        db().set_meta("last_username", c.last);
        window->show_login_panel();
        EXPECT_EQ(window->username_entry->get(), c.shown);
    }
    // The order is not that of adding: kassir1 was added before operator1 but is listed after it.
    // The inactive user is missing although the field could show its login name.
    EXPECT_EQ(window->username_entry->values(),
              (Texts{"Administrator", "Operator Bir", "Kassir Bir"}));
    // The field holds a label, so the login name has to be found through this table. The pointer
    // is checked first because the next line dereferences it.
    ASSERT_NE(lookup(window->_login_users, "Operator Bir"), nullptr);
    EXPECT_EQ(*lookup(window->_login_users, "Operator Bir"), "operator1");
}

TEST_F(LoginPanel, FirstLoginLineNamesTheLoginButNeverThePassword) {
    window->show_login_panel();
    const std::string hint = window->_first_login_hint();
    // An empty hint would pass the password search below without proving anything, so the test
    // stops here.
    ASSERT_FALSE(hint.empty());
    EXPECT_EQ(hint.rfind("İlk giriş: admin1", 0), 0u);
    EXPECT_EQ(hint.find("123"), std::string::npos);
    EXPECT_TRUE(contains(panel_texts(), hint));
    // Looks through every label on the panel, since the password could also show up outside the
    // hint.
    for (const std::string& text : panel_texts())
        EXPECT_EQ(text.find("123"), std::string::npos) << text;
    // After the first administrator's first login the line is gone.
    ASSERT_TRUE(db().authenticate("admin1", "123").is_object());
    window->show_login_panel();
    EXPECT_EQ(window->_first_login_hint(), "");
    EXPECT_FALSE(contains(panel_texts(), hint));
}

TEST_F(LoginPanel, ShopBlockAndFooter) {
    struct Case {
        Record settings;
        std::string name;
        bool address;
    } cases[] = {
        {Record::object(), "MARKET", false},
        {Record{{"business_name", "ilkin ərzaq"}, {"business_address", "Bakı, Nizami küç. 5"}},
         "İLKİN ƏRZAQ", true},
    };
    // The name is put in capitals by the Azerbaijani rule, where "i" becomes "İ"; plain ASCII
    // upper-casing would give "ILKIN". With empty settings the heading falls back to "MARKET" and
    // the address must be absent.
    for (const Case& c : cases) {
        window->settings = c.settings;
        window->show_login_panel();
        const Texts texts = panel_texts();
        EXPECT_TRUE(contains(texts, c.name)) << c.name;
        EXPECT_EQ(contains(texts, "Bakı, Nizami küç. 5"), c.address);
        EXPECT_TRUE(contains(texts, "  Varokan  ·  Market"));
        EXPECT_TRUE(contains(texts, "Market  " + app_version("market") + "   ·   "));
        EXPECT_TRUE(contains(texts, "varokan.az"));
    }
}

TEST_F(LoginPanel, ClockTextAndItsNextTick) {
    // Weekdays count from Monday as 0, so 2 is Wednesday and 6 is Sunday, while months count from
    // 1. The weekday is used as passed and not worked out from the date.
    EXPECT_EQ(MainWindow::login_date_text(2, 7, 1, 2026), "Çərşənbə, 7 yanvar 2026");
    EXPECT_EQ(MainWindow::login_date_text(6, 31, 12, 2025), "Bazar, 31 dekabr 2025");
    // The delay is what remains of the current minute: (60 - 58) * 1000 = 2000. At second 0 it is
    // a full minute, so the timer never gets a zero delay.
    struct Case {
        int second, ms;
    } cases[] = {{0, 60000}, {30, 30000}, {58, 2000}, {59, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::login_tick_delay_ms(c.second), c.ms) << c.second;
}

TEST_F(LoginPanel, OpeningItLogsOutAndDropsTheSale) {
    window->current_user =
        Record{{"username", "kassir1"}, {"full_name", "Kassir Bir"}, {"role", "Kassir"}};
    window->store->set_actor("kassir1", "Kassir Bir");
    window->cart = Record::array({Record{{"pid", "p1"}}});
    window->held_sales = Record::array({Record{{"id", 1}}});
    window->show_login_panel();
    window->show_login_panel();  // twice in a row leaves one panel
    EXPECT_TRUE(window->current_user.is_null());
    EXPECT_TRUE(window->cart.empty());
    EXPECT_TRUE(window->held_sales.empty());
    EXPECT_EQ(window->children().size(), 1u);
    EXPECT_EQ(window->children().front()->path(), window->login_frame->path());
    EXPECT_EQ(ui::appearance_mode(), "dark");
    // The store keeps its own actor apart from the window's current_user, so clearing the window
    // alone would still write kassir1 into this audit row.
    window->store->audit("Yoxlama", "");  // no actor any more
    EXPECT_EQ(testing::count_rows(db(), "audit_log WHERE action = 'Yoxlama' AND username = ''"), 1);
    // The password field has the keyboard.
    settle(1000);
    // The keyboard focus sits on the inner Tk entry, not on the widget around it, hence
    // entry_path.
    EXPECT_EQ(Tk::get().call({"focus"}), window->password_entry->entry_path());
}

TEST_F(LoginPanel, LooksCleanInDarkAndLight) {
    // The pictures are only saved for viewing. The test itself checks the appearance mode, not
    // pixels.
    const char* env = std::getenv("VAROKAN_SCREENSHOTS");
    const std::filesystem::path out = env ? env : "/tmp/varokan-screens";
    std::filesystem::create_directories(out);
    window->settings = Record{{"business_name", "Bərəkət Market"},
                              {"business_address", "Bakı, Nizami küçəsi 12"},
                              {"business_phone", "+994 50 123 45 67"}};
    const Record light{{"mode", "light"},   {"left", "#eef3f0"}, {"right", "#ffffff"},
                       {"line", "#dde5e0"}, {"text", "#122019"}, {"muted", "#6b7c73"},
                       {"acc", COLOR_BRAND}};
    // The null style leaves the panel on its dark look, and the second style asks for light
    // through its mode key.
    for (const auto& [name, style] : {std::pair{"dark", Record()}, std::pair{"light", light}}) {
        window->use_login_style(style);
        window->show_login_panel();
        // Set by hand so that the picture includes the error line without a failed login.
        window->login_error->configure(Record{{"text", "İstifadəçi adı və ya şifrə yanlışdır!"}});
        settle(400);
        EXPECT_EQ(ui::appearance_mode(), name);
        // Tk gives the window id as hexadecimal text such as 0x1a, which base 16 reads with its
        // prefix.
        platform::capture_png(std::stoull(Tk::get().call({"winfo", "id", "."}), nullptr, 16),
                              (out / (std::string("login_panel_") + name + ".png")).string());
    }
}

TEST_F(LoginPanel, TheNewVersionNoteFollowsTheAnnouncement) {
    // Nothing to refresh before the panel exists, or after it has gone.
    window->_login_update_refresh();
    db().set_meta(
        "update_info",
        R"({"version": "99.1", "message": "Sürətli kassa", "url": "https://varokan.az/yukle"})");
    window->show_login_panel();
    settle();
    ui::Label* note = window->_login_upd;
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(text_of(note->cget("text")), "🔔  Yeni versiya 99.1 mövcuddur — ətraflı");
    // The manager tells whether the note is shown: "pack" when it is placed, empty when it is
    // hidden. The pointer stays usable through the refreshes below because the label is kept.
    EXPECT_EQ(note->manager(), "pack");

    // The details box first, the download page after it is closed.
    Tk::get().call({"event", "generate", note->path(), "<Button-1>", "-x", "3", "-y", "3"});
    settle(50);
    EXPECT_EQ(window->informed, Texts{"Yeni versiya"});
    // The text is built from the version line, the message and the download line, each ending in a
    // blank line. Parts missing from the announcement drop out, as the last check shows.
    EXPECT_EQ(window->informed_text,
              "Varokan-nun yeni versiyası: 99.1 (sizdə " + app_version("market") +
                  ").\n\nSürətli kassa\n\nYükləmək üçün: https://varokan.az/yukle\n\n");
    EXPECT_EQ(window->opened_before_close, 0u);
    EXPECT_EQ(window->opened, Texts{"https://varokan.az/yukle"});

    // Gone: hidden, not destroyed; back: shown again. A bare announcement opens no page.
    db().set_meta("update_info", R"({"version": "1.0"})");
    // Version 1.0 is not newer than the running one, so the refresh hides the note, while 99.2
    // brings it back.
    window->_login_update_refresh();
    EXPECT_EQ(note->manager(), "");
    EXPECT_TRUE(note->exists());
    db().set_meta("update_info", R"({"version": "99.2"})");
    window->_login_update_refresh();
    EXPECT_EQ(note->manager(), "pack");
    window->_login_update_info();
    EXPECT_EQ(window->informed_text,
              "Varokan-nun yeni versiyası: 99.2 (sizdə " + app_version("market") + ").\n\n");
    // Still 1 from the earlier click, since the announcement without a url added no page.
    EXPECT_EQ(window->opened.size(), 1u);
}

}  // namespace
}  // namespace varokan::app
