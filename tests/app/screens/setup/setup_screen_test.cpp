// The first-run setup of both editions, driven through the interpreter as a user would:
// the store's refusals in the error line, Enter in any field saving as the button does,
// the stored and trimmed values, the login panel that follows, the dark look, and a whole
// first start of the restaurant edition up to its first screen.
#include "app/screens/setup/setup_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/screens/login/login_panel.h"
#include "app/screens/login/password_change.h"
#include "splash/splash.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/store/store_fixture.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using ui::Tk;

const char* const NAME_EMPTY = "Biznesin adı boş ola bilməz";
const char* const NAME_TOO_LONG = "Biznesin adı ən çox 40 simvol ola bilər";

std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

std::string tk(const ui::Words& w) { return Tk::get().call(w); }

void type(ui::Entry* entry, const std::string& text) {
    tk({entry->entry_path(), "delete", "0", "end"});
    tk({entry->entry_path(), "insert", "0", text});
}

void press_return(ui::Entry* entry) {
    loop::give_focus(entry->entry_path());
    tk({"update"});
    tk({"event", "generate", entry->entry_path(), "<KeyPress-Return>", "-when", "now"});
}

// Press and release over the widget, as a click does.
void click(ui::Widget* w) {
    tk({"update"});
    tk({"event", "generate", w->path(), "<Enter>", "-x", "20", "-y", "20"});
    tk({"event", "generate", w->path(), "<ButtonPress-1>", "-x", "20", "-y", "20"});
    tk({"event", "generate", w->path(), "<ButtonRelease-1>", "-x", "20", "-y", "20"});
}

ui::Widget* first_of_kind(ui::Widget& root, const std::string& kind) {
    for (const auto& child : root.children()) {
        if (child->kind() == kind) return child.get();
        if (ui::Widget* found = first_of_kind(*child, kind)) return found;
    }
    return nullptr;
}

void label_texts(const ui::Widget& w, Texts& out) {
    for (const auto& child : w.children()) {
        if (child->kind() == "Label") out.push_back(text_of(child->cget("text")));
        label_texts(*child, out);
    }
}

// What an edition's form must look like.
struct Edition {
    std::string mode;
    std::string window_bg;    // the window's background behind the form
    std::string error_color;  // the error line's text colour
    Texts captions;           // the field captions, in screen order
    std::string title;        // the window title's edition part
};

std::ostream& operator<<(std::ostream& os, const Edition& e) { return os << e.mode; }

const Edition RESTAURANT{
    "restoran", "#141210", "#C4553F", {"RESTORANIN ADI", "ÜNVAN", "TELEFON"}, "Restoran"};
const Edition RETAIL{"market", "", "", {"Biznesin adı *", "Ünvan", "Telefon"}, "Market"};

class SetupScreen : public ::testing::TestWithParam<Edition> {
  protected:
    void SetUp() override {
        testing::init_store_module(true);
        set_data_dir(dir.path().string());
        window = std::make_unique<MainWindow>(GetParam().mode);
        testing::install_fake_dialogs(*window);  // every question answered yes
        window->geometry("1200x750+0+0");
        window->replace_store(window->open_local_store(GetParam().mode));
        window->settings = window->shop_store()->get_settings();
        window->show_setup();
        loop::settle();
    }
    void TearDown() override {
        window.reset();
        ui::set_appearance_mode("light");
        Tk::shutdown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    SetupForm* form() { return shown_setup_form(*window); }
    ui::Entry* field(const std::string& key) { return form()->field(key); }
    std::string error_text() { return text_of(form()->error_line()->cget("text")); }
    int64_t meta_rows() { return db().conn().scalar("SELECT COUNT(*) FROM meta").get<int64_t>(); }
    // The meta row of `key` as stored; null when there is no row.
    Record stored(const std::string& key) {
        return db().conn().scalar("SELECT value FROM meta WHERE key = ?", {key});
    }
    std::string window_bg() const {
        return GetParam().window_bg.empty() ? COLOR_BG_DARK : GetParam().window_bg;
    }
    std::string error_color() const {
        return GetParam().error_color.empty() ? COLOR_RED : GetParam().error_color;
    }
    // The four ways to save: the button and Enter in each field.
    std::vector<std::pair<std::string, std::function<void()>>> triggers() {
        return {{"button", [this] { click(first_of_kind(*form(), "Button")); }},
                {"Enter in name", [this] { press_return(field("business_name")); }},
                {"Enter in address", [this] { press_return(field("business_address")); }},
                {"Enter in phone", [this] { press_return(field("business_phone")); }}};
    }
    testing::TempDir dir;
    std::unique_ptr<MainWindow> window;
};

TEST_P(SetupScreen, RefusedNamesShowTheStoresMessageKeepTheTextsAndWriteNothing) {
    struct Case {
        std::string name, message;
    };
    const std::vector<Case> cases = {
        {"", NAME_EMPTY},
        {"   \t  ", NAME_EMPTY},
        {"  " + repeat("Ə", 41) + "  ", NAME_TOO_LONG},  // 41 after trimming
        {" ", NAME_EMPTY},                               // replaces the earlier message
    };
    const int64_t rows = meta_rows();
    auto ways = triggers();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [way, save] = ways[i % ways.size()];
        SCOPED_TRACE(way + " / '" + cases[i].name + "'");
        type(field("business_name"), cases[i].name);
        type(field("business_address"), "Bakı, Füzuli küç. 3");
        type(field("business_phone"), "+994 55 000 00 00");
        save();
        ASSERT_NE(form(), nullptr) << "the form must stay";
        EXPECT_EQ(error_text(), cases[i].message);
        EXPECT_EQ(field("business_name")->get(), cases[i].name);
        EXPECT_EQ(field("business_address")->get(), "Bakı, Füzuli küç. 3");
        EXPECT_EQ(field("business_phone")->get(), "+994 55 000 00 00");
        EXPECT_EQ(meta_rows(), rows);
        EXPECT_FALSE(db().is_configured());
        EXPECT_EQ(window->login_frame, nullptr);
    }
    const std::string fill =
        tk({form()->error_line()->path(), "itemcget", form()->error_line()->text_item(), "-fill"});
    EXPECT_EQ(ui::hex_of(ui::rgb_of(fill)), ui::hex_of(ui::rgb_of(error_color())));
}

TEST_P(SetupScreen, EveryWayToSaveStoresTheTrimmedNameAndGoesOnToTheLoginPanel) {
    // 40 characters after trimming, with characters Tcl would read as commands.
    const std::string name = "Dadlı [Ev] $Mətbəxi " + repeat("ş", 20);
    const std::string base = "Varokan " + GetParam().title + " v" + app_version(GetParam().mode);
    for (const auto& [way, save] : triggers()) {
        SCOPED_TRACE(way);
        // Settings the form does not ask for, stored before, stay as they were.
        db().set_meta("business_name", "");
        db().set_meta("business_voen", "1402345671");
        db().set_meta("receipt_footer", "Nuş olsun!");
        db().set_meta("business_phone", "köhnə nömrə");
        window->show_setup();
        loop::settle();
        ASSERT_NE(form(), nullptr);
        type(field("business_name"), "  " + name + " \t");
        type(field("business_phone"), "   ");  // address left empty
        save();
        EXPECT_EQ(form(), nullptr);
        EXPECT_NE(window->login_frame, nullptr);
        EXPECT_EQ(stored("business_name"), Record(name));
        EXPECT_EQ(stored("business_address"), Record(""));  // an empty text, not a missing row
        EXPECT_EQ(stored("business_phone"), Record(""));
        EXPECT_EQ(stored("business_voen"), Record("1402345671"));
        EXPECT_EQ(stored("receipt_footer"), Record("Nuş olsun!"));
        EXPECT_EQ(window->settings["business_name"], name);  // read back, not what was typed
        EXPECT_EQ(tk({"wm", "title", "."}), base + " — " + name);
        EXPECT_TRUE(db().is_configured());
    }
}

TEST_P(SetupScreen, TheFormIsDarkEvenWhenTheStoredLookIsLight) {
    db().set_meta("ui_theme", "light");
    ui::set_appearance_mode("light");
    window->show_setup();
    loop::wait(1000);  // past the focus retries
    EXPECT_EQ(ui::appearance_mode(), "dark");
    EXPECT_EQ(ui::hex_of(ui::rgb_of(text_of(window->cget("fg_color")))),
              ui::hex_of(ui::rgb_of(window_bg())));
    EXPECT_EQ(tk({"focus"}), field("business_name")->entry_path());
    EXPECT_EQ(error_text(), "");
    // The captions in screen order, each above its empty field.
    Texts shown;
    label_texts(*form(), shown);
    for (const std::string& caption : GetParam().captions)
        EXPECT_NE(std::find(shown.begin(), shown.end(), caption), shown.end()) << caption;
    for (const std::string& key : SetupForm::KEYS()) {
        EXPECT_EQ(field(key)->get(), "") << key;
        EXPECT_EQ(field(key)->placeholder().rfind("məs.", 0), 0u) << key;
    }
}

// Everything of the form lies inside it and the form inside the window: nothing is cut
// off, whatever the fonts of this machine need.
TEST_P(SetupScreen, NothingIsCutOffAndThePictureIsTaken) {
    type(field("business_name"), "");
    click(first_of_kind(*form(), "Button"));
    loop::wait(200);
    const int fx = form()->root_x(), fy = form()->root_y();
    const int fw = form()->width(), fh = form()->height();
    EXPECT_GE(fx, window->root_x());
    EXPECT_GE(fy, window->root_y());
    EXPECT_LE(fx + fw, window->root_x() + window->width());
    EXPECT_LE(fy + fh, window->root_y() + window->height());
    for (const auto& child : form()->children()) {
        SCOPED_TRACE(child->kind() + " " + text_of(child->cget("text")));
        EXPECT_GE(child->root_y(), fy);
        EXPECT_LE(child->root_y() + child->height(), fy + fh);
        EXPECT_GE(child->root_x(), fx);
        EXPECT_LE(child->root_x() + child->width(), fx + fw);
        EXPECT_GE(child->width(), child->req_width());
        EXPECT_GE(child->height(), child->req_height());
    }
    loop::screenshot("setup_" + GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Editions, SetupScreen, ::testing::Values(RESTAURANT, RETAIL),
                         [](const auto& info) { return info.param.mode; });

class SetupStart : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::init_store_module(true);
        set_data_dir(dir.path().string());
    }
    void TearDown() override {
        splash::close_launch();
        window.reset();
        ui::set_appearance_mode("light");
        Tk::shutdown();
    }
    void start(const std::string& mode) {
        splash::show_launch(mode);
        window = std::make_unique<MainWindow>(mode);
        testing::install_fake_dialogs(*window);
        window->geometry("1200x750+0+0");
        window->start();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    bool wait_for(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) loop::run_for(10);
        return done();
    }
    testing::TempDir dir;
    std::unique_ptr<MainWindow> window;
};

TEST_F(SetupStart, OnlyAStoreWithoutABusinessNameStartsOnTheForm) {
    struct Case {
        std::string mode, stored_name;
        bool form;
    } cases[] = {{"restoran", "", true},
                 {"restoran", "Çinar", false},
                 {"market", "", true},
                 {"market", "Bazar", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " '" + c.stored_name + "'");
        testing::TempDir folder;
        set_data_dir(folder.path().string());
        if (!c.stored_name.empty()) {
            auto store = open_store(c.mode);
            ASSERT_EQ(store->save_settings(Record{{"business_name", c.stored_name}}), std::nullopt);
        }
        start(c.mode);
        EXPECT_EQ(shown_setup_form(*window) != nullptr, c.form);
        EXPECT_EQ(window->login_frame != nullptr, !c.form);
        splash::close_launch();
        window.reset();
        Tk::shutdown();
    }
}

// A restaurant's very first start: the form, the login panel, the first administrator
// with the starting password the entry printed, the new password it must set, and the
// first screen.
TEST_F(SetupStart, AFreshRestaurantGoesFromTheFormThroughTheLoginToItsFirstScreen) {
    start("restoran");
    ASSERT_TRUE(wait_for([] { return splash::launch_splash() == nullptr; }));
    SetupForm* form = shown_setup_form(*window);
    ASSERT_NE(form, nullptr);
    type(form->field("business_name"), "Çinar Restoran");
    type(form->field("business_address"), "Şəki, M. F. Axundzadə pr. 21");
    type(form->field("business_phone"), "+994 50 111 22 33");
    press_return(form->field("business_phone"));
    ASSERT_NE(window->login_frame, nullptr);
    Texts shown;
    label_texts(*window, shown);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Şəki, M. F. Axundzadə pr. 21"), shown.end());
    EXPECT_EQ(tk({"wm", "title", "."}),
              "Varokan Restoran v" + app_version("restoran") + " — Çinar Restoran");

    // The starting password as the entry prints it for this installation.
    const std::string notice = new_installation_notice(testing::test_installation());
    const std::string mark = "başlanğıc şifrə \"";
    const size_t at = notice.find(mark);
    ASSERT_NE(at, std::string::npos) << notice;
    const std::string password =
        notice.substr(at + mark.size(), notice.find('"', at + mark.size()) - at - mark.size());
    ASSERT_FALSE(password.empty());

    LoginPanel* panel = window->login_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->username_entry->get(), "Administrator");
    // The first login asks for a new password before the program is built.
    bool asked = false;
    Tk::get().after(300, [&] {
        PasswordChange::PasswordDialog d = window->password_change()._pw_dialog;
        if (!d.win) return;
        asked = true;
        type(d.fresh, "Cinar-2025");
        type(d.again, "Cinar-2025");
        d.ok->invoke();
    });
    ui::Entry* password_field = panel->password_entry;  // the panel ends with the login
    type(password_field, password);
    press_return(password_field);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(window->signed_in_user().is_object());
    EXPECT_EQ(window->signed_in_user().at("username"), "admin1");
    ASSERT_NE(window->content, nullptr);
    EXPECT_EQ(window->login_frame, nullptr);
    EXPECT_TRUE(db().authenticate("admin1", "Cinar-2025").is_object());
    EXPECT_FALSE(window->content->children().empty());  // the first page stands
    loop::wait(1000);                                   // the curtain has lifted
    loop::screenshot("setup_restoran_first_screen", "");
}

}  // namespace
}  // namespace varokan::app
