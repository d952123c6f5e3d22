// The settings window as far as the fiscal page goes: which pages it lists for whom, and the
// fiscal page opening only behind its lock, the page shown before staying when the lock
// refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/fiscal/fiscal_settings_card.h"
#include "app/screens/settings/settings_screen.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screen_pixel.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::app {
namespace {

TEST(SettingsPageList, TheFiscalPageIsAnAdministratorsOfARetailEditionWithItsSwitchOrSending) {
    struct Case {
        const char* what;
        SettingsAudience who;
        bool fiscal;
    };
    const std::vector<Case> cases = {
        {"admin, switch on", {true, "market", false, true, false}, true},
        {"admin, sending on", {true, "aptek", false, false, true}, true},
        {"admin, neither", {true, "market", false, false, false}, false},
        {"cashier, both", {false, "market", false, true, true}, false},
        {"restaurant admin, both", {true, "restoran", false, true, true}, false},
        {"clothing admin, switch on", {true, "geyim", false, true, false}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(settings_page_listed("fiscal", c.who), c.fiscal) << c.what;
    const SettingsAudience cashier{false, "market", false, false, false};
    for (const char* key : {"network", "mobile", "wa", "vrmobil"})
        EXPECT_FALSE(settings_page_listed(key, cashier)) << key;
    EXPECT_TRUE(settings_page_listed("biz", cashier));
    EXPECT_FALSE(settings_page_listed("vrmobil", {true, "market", true, false, false}));
    EXPECT_TRUE(settings_page_listed("vrmobil", {true, "market", false, false, false}));
}

class SettingsWindow : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        static const ServiceSecret lock = make_fiscal_lock("Nka-7");
        set_fiscal_lock(lock);
        open_own_store();
        window->geometry("1280x860");
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        window->shop_store()->set_meta("fiscal_menu", "1");
    }
    void TearDown() override {
        screen.reset();
        set_fiscal_lock({});
        WindowFixture::TearDown();
    }
    SettingsScreen& open_settings() {
        auto* host = window->make<ui::Frame>(Record{{"corner_radius", 0}});
        host->pack(Record{{"fill", "both"}, {"expand", true}});
        host->columnconfigure(0, Record{{"weight", 1}});
        host->rowconfigure(0, Record{{"weight", 1}});
        screen = std::make_unique<SettingsScreen>(*window);
        screen->build(host);
        loop::settle();
        return *screen;
    }
    // A click on the list entry of `key`, as the user gives it.
    void click_tab(const std::string& key) {
        ui::Label* title = screen->_set_tab_btns.at(key).title;
        tk({"event", "generate", title->path(), "<ButtonPress-1>", "-x", "5", "-y", "5"});
        loop::settle();
    }
    FiscalSettingsCard* shown_card() {
        std::vector<ui::Widget*> todo{window.get()};
        while (!todo.empty()) {
            ui::Widget* w = todo.back();
            todo.pop_back();
            if (auto* card = dynamic_cast<FiscalSettingsCard*>(w); card && card->exists())
                return card;
            for (const auto& child : w->children()) todo.push_back(child.get());
        }
        return nullptr;
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::unique_ptr<SettingsScreen> screen;
};

TEST_F(SettingsWindow, TheFiscalPageOpensOnlyAfterItsPasswordAndThenWithoutAskingAgain) {
    SettingsScreen& s = open_settings();
    EXPECT_EQ(s.current(), "biz");
    ASSERT_TRUE(s._set_tab_btns.count("fiscal"));

    dialogs->values.push_back(std::string("yanlış"));
    click_tab("fiscal");
    EXPECT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_EQ(s.current(), "biz");  // the page shown before stays
    EXPECT_EQ(shown_card(), nullptr);

    dialogs->values.push_back(std::nullopt);
    click_tab("fiscal");
    EXPECT_EQ(s.current(), "biz");

    dialogs->values.push_back(std::string("Nka-7"));
    click_tab("fiscal");
    EXPECT_EQ(s.current(), "fiscal");
    ASSERT_NE(shown_card(), nullptr);
    EXPECT_FALSE(loop::screenshot("fiscal_settings_page", ".").empty());
    FiscalSettingsCard* card = shown_card();
    card->controls().type->set("AzSmart");
    card->show_type();
    card->save();  // sending is off: stored with the message of success
    EXPECT_FALSE(loop::screenshot("fiscal_settings_azsmart", ".").empty());

    click_tab("biz");
    EXPECT_EQ(shown_card(), nullptr);
    dialogs->prompts.clear();
    click_tab("fiscal");  // the password holds for the run
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_EQ(s.current(), "fiscal");
    EXPECT_NE(shown_card(), nullptr);
}

TEST_F(SettingsWindow, TheSearchKeepsMatchingPagesAndEnterOpensTheFiscalPageBehindItsLock) {
    SettingsScreen& s = open_settings();
    EXPECT_EQ(s.filt("  Vergi  fiskal "), (std::vector<std::string>{"fiscal"}));
    EXPECT_EQ(s._set_tab_btns.at("biz").row->manager(), "");
    EXPECT_EQ(s._set_tab_btns.at("fiscal").row->manager(), "pack");
    EXPECT_EQ(s.filt("printer"), (std::vector<std::string>{"receipt", "label", "mobile"}));
    EXPECT_EQ(s.filt("").size(), s._set_tab_btns.size());

    // Typed into the entry and confirmed with Enter.
    s.search->insert("0", "omnitech");
    s.search->focus_force();
    ASSERT_TRUE(loop::give_focus(s.search->entry_path()));
    dialogs->values.push_back(std::string("yox"));
    tk({"event", "generate", s.search->entry_path(), "<KeyPress-Return>"});
    loop::settle();
    EXPECT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_EQ(s.current(), "biz");
    dialogs->values.push_back(std::string("Nka-7"));
    s.go("omnitech");
    EXPECT_EQ(s.current(), "fiscal");
    EXPECT_NE(shown_card(), nullptr);
}

TEST_F(SettingsWindow, ACashierAndAShopWithoutTheSwitchSeeNoFiscalPage) {
    window->shop_store()->set_meta("fiscal_menu", "");
    EXPECT_FALSE(open_settings()._set_tab_btns.count("fiscal"));
    window->shop_store()->set_meta("fiscal_menu", "1");
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    EXPECT_FALSE(open_settings()._set_tab_btns.count("fiscal"));
    EXPECT_TRUE(screen->_set_tab_btns.count("biz"));
}

TEST_F(SettingsWindow, TheListIsGroupedAndTheSearchKeepsOnlyWhatEveryWordFinds) {
    SettingsScreen& s = open_settings();
    EXPECT_EQ(s.filt("").size(), 14u);  // every page for an administrator with the fiscal switch on
    loop::screenshot("settings_window_list", ".");
    EXPECT_EQ(s.shown_groups(), (Texts{"MAĞAZA", "SATIŞ", "MALLAR", "QOŞULMA", "SİSTEM"}));
    struct Case {
        const char* query;
        std::vector<std::string> pages;
        Texts groups;
    } cases[] = {{"pul qutusu", {"receipt"}, {"MAĞAZA"}},
                 {"PRINTER", {"receipt", "label", "mobile"}, {"MAĞAZA", "QOŞULMA"}},
                 {"kassa mobil", {"mobile"}, {"QOŞULMA"}},
                 {"mobil kassa", {"mobile"}, {"QOŞULMA"}},
                 {"ETİKET", {"label"}, {"MAĞAZA"}},
                 {"yoxdur-belə-söz", {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(s.filt(c.query), c.pages);
        EXPECT_EQ(s.shown_groups(), c.groups);
        for (const auto& [key, item] : s._set_tab_btns)
            EXPECT_EQ(item.row->manager(), contains(c.pages, key) ? "pack" : "") << key;
    }
    // Nothing found: Enter opens nothing and the page shown stays.
    s.go("yoxdur-belə-söz");
    EXPECT_EQ(s.current(), "biz");
    s.go("pul qutusu");
    EXPECT_EQ(s.current(), "receipt");
}

TEST_F(SettingsWindow, ACashierSeesNoConnectionGroupAndReopensOnTheFirstPage) {
    SettingsScreen& admin = open_settings();
    admin._set_open("network");
    EXPECT_EQ(admin.current(), "network");
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    SettingsScreen& s = open_settings();
    EXPECT_EQ(s.current(), "biz");  // the page opened last is no longer listed
    for (const char* key : {"network", "mobile", "vrmobil", "fiscal", "wa"}) EXPECT_FALSE(s._set_tab_btns.count(key)) << key;
    EXPECT_EQ(s.filt("").size(), 9u);
    EXPECT_EQ(s.shown_groups(), (Texts{"MAĞAZA", "SATIŞ", "MALLAR", "SİSTEM"}));
}

TEST_F(SettingsWindow, TheMarkedEntryIsColouredUnderItsHintToo) {
    SettingsScreen& s = open_settings();
    // The far end of an entry's hint line: nothing but the entry's own colour there.
    auto hint_end = [&](const std::string& key) {
        ui::Widget* hint = s._set_tab_btns.at(key).title->parent()->children().at(1).get();
        return varokan::testing::screen_pixel(hint->path(), hint->width() - 3, hint->height() / 2);
    };
    const std::string plain = hint_end("receipt");
    click_tab("receipt");
    EXPECT_EQ(hint_end("receipt"), "#dcfce7");
    EXPECT_EQ(hint_end("biz"), plain);
    loop::screenshot("settings_window_marked", ".");
}

}  // namespace
}  // namespace varokan::app
