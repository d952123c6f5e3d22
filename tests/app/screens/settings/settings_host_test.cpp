// The settings window's page host on the main window, with a probe page the test steers:
// the cover decided from the last build's time (250 ms fast, 251 ms slow), a failing build
// that still ends the freeze, the save line with and without savers, the first of two
// refusals, a rebuild that drops what was typed, the page opened last kept over leaving
// the window, and the search folded the Azerbaijani way.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/edition.h"
#include "app/kits/settings_kit.h"
#include "app/main_window.h"
#include "app/screens/settings/settings_screen.h"
#include "app/shell/page_cache.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_clock.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

// What the probe page does when it is built; the test sets it before each opening.
struct Probe {
    MainWindow* window = nullptr;
    testing::FakeClock* clock = nullptr;
    double build_ms = 0;  // how far the window's clock moves while the page is built
    bool fail = false;    // the build throws after moving the clock
    std::vector<std::function<std::string()>> savers;
    // Seen while the last build ran.
    bool slow_seen = false;
    int freezes_seen = 0;
    int builds = 0;
    ui::Entry* entry = nullptr;
    class ProbePage* page = nullptr;  // the page built last
};
Probe probe;

class ProbePage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override {
        ++probe.builds;
        probe.slow_seen = probe.window->page_cover()._freeze_slow;
        probe.freezes_seen = probe.window->page_cover()._freeze_n;
        probe.entry = body->make<ui::Entry>(Record{{"width", 200}});
        probe.entry->grid(Record{{"row", 0}, {"column", 0}});
        probe.page = this;
        for (const auto& saver : probe.savers) kit()._set_savers.push_back(saver);
        probe.clock->now += probe.build_ms / 1000.0;
        if (probe.fail) throw std::runtime_error("sınaq xətası");
    }
    // What a switch of the page does when it changes which inputs the page shows.
    void again() { reopen(); }
};

Edition probe_edition() {
    Edition edition = retail_edition();
    edition.SET_TABS.push_back({"probe", "🧪", "Sınaq", "yoxlama səhifəsi"});
    edition.SET_PAGES.push_back({"probe", settings_page<ProbePage>()});
    return edition;
}

class ProbeWindow : public MainWindow {
  public:
    explicit ProbeWindow(const std::string& mode) : MainWindow(mode, probe_edition()) {}
};

class SettingsHost : public varokan::testing::WindowFixture<ProbeWindow> {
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
        probe = Probe{};
        probe.window = window.get();
        probe.clock = &varokan::testing::install_fake_clock(*window);
    }
    void TearDown() override {
        screen.reset();
        probe = Probe{};
        set_fiscal_lock({});
        WindowFixture::TearDown();
    }
    // The settings window as navigation shows it: a new screen object each time.
    SettingsScreen& show_settings() {
        screen.reset();
        if (host) host->destroy();
        host = window->make<ui::Frame>(Record{{"corner_radius", 0}});
        host->pack(Record{{"fill", "both"}, {"expand", true}});
        host->columnconfigure(0, Record{{"weight", 1}});
        host->rowconfigure(0, Record{{"weight", 1}});
        screen = std::make_unique<SettingsScreen>(*window);
        screen->build(host);
        loop::settle();
        return *screen;
    }
    std::string message() {
        auto* label = static_cast<ui::Label*>(screen->kit()->_set_msg.page);
        return text_of(label->cget("text"));
    }
    bool has_save_button() {
        std::vector<ui::Widget*> todo{host};
        while (!todo.empty()) {
            ui::Widget* w = todo.back();
            todo.pop_back();
            if (w->kind() == "Button" && text_of(w->cget("text")) == "✓  Yadda saxla") return true;
            for (const auto& child : w->children()) todo.push_back(child.get());
        }
        return false;
    }
    std::string row_colour(const std::string& key) {
        return text_of(screen->_set_tab_btns.at(key).row->cget("fg_color"));
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    ui::Frame* host = nullptr;
    std::unique_ptr<SettingsScreen> screen;
};

TEST_F(SettingsHost, TheCoverIsUsedOnAFirstOpeningAndAfterABuildOfMoreThan250Ms) {
    SettingsScreen& s = show_settings();
    struct Step {
        double build_ms;
        bool slow;  // the cover was allowed for this opening
        int recorded;
    };
    const std::vector<Step> steps = {
        {250, true, 250},   // never built before in the run
        {251, false, 251},  // after exactly 250 ms: fast
        {10, true, 10},     // after 251 ms: slow
        {0, false, 0},
    };
    for (const Step& step : steps) {
        probe.clock->now = 0;  // whole seconds: the milliseconds come out exact
        probe.build_ms = step.build_ms;
        s._set_open("probe");
        EXPECT_EQ(probe.slow_seen, step.slow) << step.build_ms;
        EXPECT_EQ(probe.freezes_seen, 1);
        EXPECT_EQ(window->pages()._nav_ms.at("set:probe"), step.recorded);
        EXPECT_FALSE(window->page_cover()._freeze_slow);
        EXPECT_EQ(window->page_cover()._freeze_n, 0);
    }
    // Navigation's own record of a view of the same name is another entry.
    EXPECT_FALSE(window->pages()._nav_ms.count("probe"));
}

TEST_F(SettingsHost, ABuildThatFailsStillRecordsItsTimeAndEndsTheFreeze) {
    SettingsScreen& s = show_settings();
    probe.clock->now = 0;
    probe.build_ms = 300;
    probe.fail = true;
    EXPECT_THROW(s._set_open("probe"), std::runtime_error);
    EXPECT_EQ(window->pages()._nav_ms.at("set:probe"), 300);
    EXPECT_EQ(window->page_cover()._freeze_n, 0);
    EXPECT_FALSE(window->page_cover()._freeze_slow);
    EXPECT_EQ(s.current(), "probe");
    EXPECT_FALSE(has_save_button());  // the head stopped where the build failed
}

TEST_F(SettingsHost, ThePageWithoutSaversSaysItsChangesTakeEffectAtOnce) {
    SettingsScreen& s = show_settings();
    s._set_open("probe");
    EXPECT_FALSE(has_save_button());
    EXPECT_EQ(message(), "Dəyişikliklər dərhal tətbiq olunur");
}

TEST_F(SettingsHost, EverySaverRunsAndOnlyTheFirstRefusalIsShown) {
    std::vector<std::string> ran;
    auto saver = [&ran](std::string name, std::string answer) {
        return [&ran, name, answer] {
            ran.push_back(name);
            return answer;
        };
    };
    struct Case {
        const char* what;
        std::vector<std::function<std::string()>> savers;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"two refusals",
         {saver("a", ""), saver("b", "Birinci səhv"), saver("c", "İkinci səhv")},
         "✗ Birinci səhv"},
        {"empty answers",
         {saver("a", ""), [&ran]() -> std::string {
              ran.push_back("b");
              throw std::runtime_error("");
          }},
         "✓ Yadda saxlanıldı"},
        {"an error's text",
         {[&ran]() -> std::string {
              ran.push_back("a");
              throw std::runtime_error("Baza yazılmadı");
          },
          saver("b", "sonrakı")},
         "✗ Baza yazılmadı"},
    };
    SettingsScreen& s = show_settings();
    for (const Case& c : cases) {
        probe.savers = c.savers;
        s._set_open("probe");
        EXPECT_TRUE(has_save_button()) << c.what;
        EXPECT_EQ(message(), "") << c.what;
        ran.clear();
        s._set_save();
        EXPECT_EQ(ran.size(), c.savers.size()) << c.what;
        EXPECT_EQ(message(), c.shown) << c.what;
    }
}

TEST_F(SettingsHost, OpeningThePageAgainDropsWhatWasTypedAndRegistersItsSaversAnew) {
    SettingsScreen& s = show_settings();
    probe.savers = {[] { return std::string(); }};
    s._set_open("probe");
    probe.entry->insert("0", "yazılıb, saxlanmayıb");
    probe.page->again();
    EXPECT_EQ(probe.entry->get(), "");
    EXPECT_EQ(s.kit()->_set_savers.size(), 1u);
    EXPECT_EQ(probe.builds, 2);

    // A saver that asks for its page afresh gets it once the save is over.
    int after = 0;
    probe.savers = {[] {
                        probe.page->again();
                        return std::string();
                    },
                    [&after] {
                        ++after;
                        return std::string();
                    }};
    s._set_open("probe");
    probe.entry->insert("0", "x");
    s._set_save();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(probe.builds, 4);
    EXPECT_EQ(probe.entry->get(), "");
}

TEST_F(SettingsHost, ACancelledFiscalPasswordKeepsThePageItsMarkAndThePageOpenedLast) {
    SettingsScreen& s = show_settings();
    s._set_open("probe");
    const std::string marked = row_colour("probe");
    ASSERT_NE(marked, "transparent");
    dialogs->values.push_back(std::nullopt);
    s._set_open("fiscal");
    EXPECT_EQ(s.current(), "probe");
    EXPECT_EQ(row_colour("probe"), marked);
    EXPECT_EQ(row_colour("fiscal"), "transparent");
    EXPECT_EQ(probe.builds, 1);
    ASSERT_NE(probe.entry, nullptr);
    EXPECT_TRUE(probe.entry->exists());
}

TEST_F(SettingsHost, TheWindowOpensAgainOnThePageOpenedLastUnlessItIsNotListed) {
    show_settings()._set_open("probe");
    EXPECT_EQ(show_settings().current(), "probe");
    EXPECT_EQ(probe.builds, 2);  // built again for the new showing
    EXPECT_NE(row_colour("probe"), "transparent");

    // The fiscal page opened last, then a cashier shows the window: it is not listed.
    dialogs->values.push_back(std::string("Nka-7"));
    screen->_set_open("fiscal");
    EXPECT_EQ(screen->current(), "fiscal");
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    SettingsScreen& cashier = show_settings();
    EXPECT_FALSE(cashier._set_tab_btns.count("fiscal"));
    EXPECT_EQ(cashier.current(), "biz");
}

TEST_F(SettingsHost, TheSearchFoldsTheAzerbaijaniWayAndShowsOnlyListedPages) {
    SettingsScreen& s = show_settings();
    using Keys = std::vector<std::string>;
    const std::vector<std::pair<std::string, Keys>> cases = {
        {"İcazə", {"codes"}},
        {"icazə", {"codes"}},
        {"ICAZƏ", {"codes"}},
        {"PRINTER", {"receipt", "label", "mobile"}},
        {"print", {"receipt", "label", "mobile"}},
        {"pul qutusu", {"receipt"}},
        {"  qutusu   pul ", {"receipt"}},
        {"kassa", {"rules", "network", "mobile", "fiscal"}},
        {"qoşulma", {}},  // group names are not searched
        {"yoxdur-belə", {}},
    };
    for (const auto& [query, want] : cases) EXPECT_EQ(s.filt(query), want) << query;
    // The list as the user sees it for three searches.
    for (const auto& [query, name] : std::vector<std::pair<std::string, std::string>>{
             {"printer", "settings_search_printer"},
             {"pul qutusu", "settings_search_pul_qutusu"},
             {"İcazə", "settings_search_icaze"}}) {
        s.search->erase("0");
        s.search->remove_placeholder();
        s.search->insert("0", query);
        s.filt(query);
        loop::settle();
        EXPECT_FALSE(loop::screenshot(name, ".").empty());
    }
    s.search->erase("0");

    // A cashier lists none of the connection pages: their header goes with them.
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    SettingsScreen& cashier = show_settings();
    EXPECT_EQ(cashier.filt("kassa"), Keys{"rules"});
    std::vector<std::string> headers;
    for (const auto& child : cashier._set_tab_btns.at("rules").row->parent()->children())
        if (child->kind() == "Label" && child->manager() == "pack")
            headers.push_back(text_of(child->cget("text")));
    EXPECT_EQ(headers, (std::vector<std::string>{"SATIŞ"}));
    // Nothing matches: the list is empty, Enter opens nothing and the page stays.
    const std::string shown = cashier.current();
    cashier.go("yoxdur-belə");
    EXPECT_EQ(cashier.current(), shown);
}

}  // namespace
}  // namespace varokan::app
