// The business page on the main window, driven as a user would: the fields from the shop
// settings, names of 40 and 41 characters at the save button, the window retitled, the
// footer read back, the QR switch, the preview that follows typing, and the logo chosen
// (stored at 400 × 200, one audit row), refused, cancelled and removed.
#include <gtest/gtest.h>

#include <gd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/kits/settings_kit.h"
#include "app/screens/settings/business/business_page.h"
#include "app/screens/settings/settings_screen.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/gd_pictures.h"
#include "tests/store/store_rows.h"
#include "ui/entry.h"
#include "ui/images.h"
#include "ui/label.h"
#include "ui/switch.h"

namespace varokan::app {
namespace {

std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

class BusinessPageTest : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    BusinessPageTest() : ShellFixture("1360x900") {}
    void SetUp() override {
        ShellFixture::SetUp();
        open_own_store();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        files = &varokan::testing::install_fake_table_dialogs(window->tables());
        window->shop_store()->save_settings(
            Record{{"business_name", "Köhnə Ad"}, {"business_address", "Gəncə"}});
    }
    void TearDown() override {
        screen.reset();
        ShellFixture::TearDown();
    }
    BusinessPage& open_page() {
        screen.reset();
        if (host) host->destroy();
        host = window->make<ui::Frame>(Record{{"corner_radius", 0}});
        host->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1}, {"relheight", 1}});
        host->columnconfigure(0, Record{{"weight", 1}});
        host->rowconfigure(0, Record{{"weight", 1}});
        screen = std::make_unique<SettingsScreen>(*window);
        screen->build(host);
        loop::settle();
        EXPECT_EQ(screen->current(), "biz");
        return dynamic_cast<BusinessPage&>(*screen->page());
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    void type(ui::Entry* entry, const std::string& text) {
        tk({entry->entry_path(), "delete", "0", "end"});
        tk({entry->entry_path(), "insert", "0", text});
        // Tk hands key events to the widget with the focus.
        ASSERT_TRUE(loop::give_focus(entry->entry_path()));
        tk({"event", "generate", entry->entry_path(), "<KeyRelease>", "-keysym", "a"});
        loop::settle();
    }
    std::string message() {
        return text_of(static_cast<ui::Label*>(screen->kit()->_set_msg.page)->cget("text"));
    }
    std::string preview(BusinessPage& page) { return text_of(page.preview()->cget("text")); }
    // A picture file in the data folder.
    std::string picture_file(const std::string& name, int width, int height) {
        const std::string path = (dir.path() / name).string();
        std::ofstream(path, std::ios::binary)
            << varokan::testing::one_colour_png(width, height, gdTrueColor(30, 90, 200));
        return path;
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FakeTableDialogs* files = nullptr;
    ui::Frame* host = nullptr;
    std::unique_ptr<SettingsScreen> screen;
};

TEST_F(BusinessPageTest, TheSaveButtonStoresTheFieldsOrShowsTheStoresRefusal) {
    BusinessPage& page = open_page();
    EXPECT_EQ(page.field("business_name")->get(), "Köhnə Ad");
    EXPECT_EQ(page.field("business_address")->get(), "Gəncə");
    EXPECT_EQ(page.field("receipt_footer")->get(), "Təşəkkür edirik!");
    EXPECT_EQ(page.qr().get(), "1");  // never saved: on

    struct Case {
        std::string typed, shown, stored;
    };
    const std::vector<Case> cases = {
        {"   ", "✗ Biznesin adı boş ola bilməz", "Köhnə Ad"},
        {repeat("Ş", 41), "✗ Biznesin adı ən çox 40 simvol ola bilər", "Köhnə Ad"},
        {"  " + repeat("Ə", 40) + "  ", "✓ Yadda saxlanıldı", repeat("Ə", 40)},
    };
    for (const Case& c : cases) {
        type(page.field("business_name"), c.typed);
        screen->_set_save();
        EXPECT_EQ(message(), c.shown) << c.typed;
        EXPECT_EQ(window->shop_store()->get_meta("business_name"), c.stored) << c.typed;
    }
    // The window took the new settings in: its copy and its title.
    EXPECT_EQ(window->settings["business_name"], repeat("Ə", 40));
    EXPECT_NE(window->title().find(repeat("Ə", 40)), std::string::npos) << window->title();

    // An emptied footer reads back as the default; the switch turned off is stored "0".
    type(page.field("receipt_footer"), "");
    page.qr().set("0");
    screen->_set_save();
    EXPECT_EQ(window->shop_store()->get_meta("social_qr"), "0");
    BusinessPage& again = open_page();
    EXPECT_EQ(again.field("receipt_footer")->get(), "Təşəkkür edirik!");
    EXPECT_EQ(again.qr().get(), "0");
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Loqo").empty());
}

TEST_F(BusinessPageTest, ThePreviewFollowsTheTypedFieldsAndTheSwitch) {
    BusinessPage& page = open_page();
    type(page.field("business_name"), "");
    type(page.field("business_address"), "");
    type(page.field("receipt_footer"), "  ");
    EXPECT_EQ(preview(page), "BİZNESİN ADI\n" + std::string(32, '-') +
                                 "\nMal ............... 1 x 2.50\n" + std::string(32, '-') +
                                 "\n \n||| ||| qaytarma barkodu ||| |||");
    type(page.field("business_name"), "Ulduz");
    type(page.field("social_instagram"), "https://instagram.com/ulduz.az");
    EXPECT_NE(preview(page).find("Ulduz\n"), std::string::npos);
    EXPECT_NE(preview(page).find("Instagram: @ulduz.az  [QR]"), std::string::npos);

    // A click on the switch takes every QR mark away at once.
    ui::Switch* qr = nullptr;
    std::vector<ui::Widget*> todo{host};
    while (!todo.empty() && !qr) {
        ui::Widget* w = todo.back();
        todo.pop_back();
        qr = dynamic_cast<ui::Switch*>(w);
        for (const auto& child : w->children()) todo.push_back(child.get());
    }
    ASSERT_NE(qr, nullptr);
    qr->toggle();
    loop::settle();
    EXPECT_EQ(page.qr().get(), "0");
    EXPECT_EQ(preview(page).find("[QR]"), std::string::npos);
    EXPECT_NE(preview(page).find("Instagram: @ulduz.az"), std::string::npos);
    // Nothing was stored by typing.
    EXPECT_EQ(window->shop_store()->get_meta("business_name"), "Köhnə Ad");
    EXPECT_FALSE(loop::screenshot("settings_business_page", ".").empty());
}

TEST_F(BusinessPageTest, AChosenLogoIsFittedStoredAtOnceAndJournalledOnce) {
    BusinessPage& page = open_page();
    EXPECT_EQ(text_of(page.logo_tile()->cget("text")), "🛍");

    files->open_answer = "";  // cancelled
    page.pick_logo();
    EXPECT_EQ(window->shop_store()->get_meta("shop_logo", ""), "");
    ASSERT_EQ(files->opened.size(), 1u);
    EXPECT_EQ(files->opened[0].title, "Loqo şəkli");

    files->open_answer = picture_file("GENIŞ.PNG", 1000, 500);
    page.pick_logo();
    const std::string stored = text_of(window->shop_store()->get_meta("shop_logo", ""));
    const ui::Pixels logo = ui::decode_picture(base64_decode_lenient(stored));
    EXPECT_EQ(logo.width, 400);
    EXPECT_EQ(logo.height, 200);
    EXPECT_EQ(varokan::testing::audit_details(db(), "Loqo"), (Texts{"dəyişdirildi"}));
    EXPECT_EQ(text_of(page.logo_tile()->cget("text")), "");
    EXPECT_FALSE(page.logo_tile()->cget("image").is_null());
    loop::settle();
    EXPECT_FALSE(loop::screenshot("settings_business_logo", ".").empty());

    // A file that is no picture: told in a box, nothing stored, the tile as it was.
    const std::string junk = (dir.path() / "loqo.png").string();
    std::ofstream(junk) << "bu şəkil deyil";
    files->open_answer = junk;
    page.pick_logo();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("error|Loqo|Şəkil açılmadı:\n", 0), 0u)
        << dialogs->messages[0];
    EXPECT_EQ(window->shop_store()->get_meta("shop_logo", ""), stored);
    EXPECT_FALSE(page.logo_tile()->cget("image").is_null());

    // Removing asks nothing, journals nothing and shows the sign again.
    page.del_logo();
    EXPECT_EQ(window->shop_store()->get_meta("shop_logo", "x"), "");
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(varokan::testing::audit_details(db(), "Loqo").size(), 1u);
    EXPECT_EQ(text_of(page.logo_tile()->cget("text")), "🛍");
}

}  // namespace
}  // namespace varokan::app
