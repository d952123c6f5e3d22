// Navigation between screens: the menu model and its highlight, rights checked where a
// screen opens, the page cache, the start screens, the cover over slow page builds and
// the switch times that decide it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/shell/menu_texts.h"
#include "app/module_setup.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_clock.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_platform.h"
#include "tests/app/fake_till.h"
#include "tests/app/other_window.h"
#include "tests/app/window_fixture.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;

using ui::Tk;

// A window whose rights the test decides.
using NavWindow = varokan::testing::ViewsWindow;

Texts nav_admin_views() { return role_default_views(ROLE_VIEWS(), "Admin"); }

// A screen whose page the test builds with the window's own helpers.
class WindowScreen : public Screen {
  public:
    using Build = std::function<void(MainWindow&)>;
    WindowScreen(AppContext& ctx, Build build) : Screen(ctx), build_(std::move(build)) {}
    void build(ui::Widget*) override { build_(dynamic_cast<MainWindow&>(ctx_)); }

  private:
    Build build_;
};

ScreenFactory window_screen(WindowScreen::Build build) {
    return [build](AppContext& ctx) { return std::make_unique<WindowScreen>(ctx, build); };
}

// The warnings go to the fake dialogs, "warning|title|message".
class Navigation : public testing::ShellFixture<NavWindow> {
  protected:
    Navigation() : ShellFixture("1200x750") {}
    void SetUp() override {
        ShellFixture::SetUp();
        warnings = &testing::install_fake_dialogs(*window).messages;
        till = &testing::install_fake_till(*window);
        window->allowed = nav_admin_views();
    }
    testing::FakeTill* till = nullptr;  // the sale screen as the window sees it
    void shell(const std::string& key) {
        std::ofstream(dir.path() / "network.json") << Record{{"admin_layout", key}}.dump();
        window->shell_choice()._lay_cache.reset();
        window->_build_layout();
        settle();
    }
    // A builder like the sale screen's: the page is shown again from the cache while it lives.
    ScreenFactory cached_builder(const std::string& view, int& builds, int rows = 1) {
        return window_screen([view, &builds, rows](MainWindow& a) {
            if (ui::Widget* page = a.pages()._cached_page(view)) {
                a._clear_content();
                page->grid();
                return;
            }
            a._clear_content();
            auto* page = a.content->make<ui::Frame>(
                Record{{"corner_radius", 0}, {"fg_color", "transparent"}});
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < 6; ++c)
                    page->make<ui::Label>(Record{{"text", view + " " + std::to_string(r) + "/" +
                                                              std::to_string(c)}})
                        ->grid(Record{{"row", r}, {"column", c}, {"padx", 4}, {"pady", 2}});
            page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
            a.pages()._cache_page(view, page);
            ++builds;
        });
    }
    std::vector<std::string>* warnings = nullptr;
};

// The menu model and its highlight, on the same window.
using Menu = Navigation;

// The menu as one line: "SECTION:view,view|SECTION:view".
std::string menu_line(const std::vector<MenuSection>& menu) {
    std::string out;
    for (const auto& s : menu) {
        if (!out.empty()) out += "|";
        out += s.title + ":";
        for (size_t i = 0; i < s.entries.size(); ++i) out += (i ? "," : "") + s.entries[i].view;
    }
    return out;
}

TEST_F(Menu, ShowsTheAllowedScreensInMenuOrderWhateverTheRoleOrder) {
    struct Case {
        Texts allowed;
        std::string menu;
    };
    const std::vector<Case> cases = {
        {nav_admin_views(),
         "GÜNDƏLİK:dashboard,pos,history,shifts|ANBAR:products,receiving,whmove,inventory,"
         "stockdocs,"
         "documents,expenses,safe|PUL:suppliers,customers,gift_cards|ANALİZ:reports,audit|İDARƏ:"
         "users,settings"},
        {role_default_views(ROLE_VIEWS(), "Operator"),
         "GÜNDƏLİK:pos,history,shifts|ANBAR:products,receiving,whmove,inventory,stockdocs,"
         "documents|"
         "PUL:suppliers,customers,gift_cards"},
        {{"shifts", "history", "pos"}, "GÜNDƏLİK:pos,history,shifts"},
        {{"settings", "reports"}, "ANALİZ:reports|İDARƏ:settings"},
        {{"labelprint"}, ""},  // in no menu section
        {{}, ""},
    };
    for (const auto& c : cases) {
        window->allowed = c.allowed;
        EXPECT_EQ(menu_line(window->_nav_items()), c.menu);
    }
    window->allowed = nav_admin_views();
    const auto menu = window->_nav_items();
    EXPECT_EQ(menu[0].entries[0], (MenuEntry{"dashboard", "▦", "İdarəetmə paneli"}));
    EXPECT_EQ(menu[0].entries[3], (MenuEntry{"shifts", "⏱", "Növbələr"}));
    EXPECT_EQ(menu[2].entries[1], (MenuEntry{"customers", "👥", "Müştərilər · nisyə"}));
}

TEST_F(Menu, InitialsComeFromTheFirstTwoWordsOfTheName) {
    const std::vector<std::pair<Record, std::string>> cases = {
        {Record{{"full_name", "əli vəli oğlu"}, {"username", "x"}}, "ƏV"},
        {Record{{"full_name", "ilkin"}, {"username", "x"}}, "I"},  // the plain Unicode capital
        {Record{{"full_name", ""}, {"username", "kassa1"}}, "K"},
        {Record{{"full_name", "   "}, {"username", "kassa1"}}, "?"},
        {Record(), "?"},
    };
    for (const auto& [user, initials] : cases)
        EXPECT_EQ(user_initials(user), initials) << user.dump();
}

TEST_F(Menu, HighlightFollowsTheCurrentScreen) {
    shell("");
    ASSERT_EQ(window->nav_buttons.size(), nav_admin_views().size() - 1);  // labelprint has no button
    const std::string lit = window->_tint(window->_accent(), 0.16);
    auto look = [&](const std::string& view) {
        return window->nav_buttons.at(view)->cget("fg_color");
    };
    for (const std::string view : {"pos", "history", "reports"}) {
        window->_navigate(view);
        for (const auto& [v, button] : window->nav_buttons)
            EXPECT_EQ(button->cget("fg_color"), v == view ? Record(lit) : Record("transparent"))
                << view << " " << v;
        EXPECT_EQ(window->nav_buttons.at(view)->cget("text_color"), window->_accent());
    }
    window->_navigate("blank");
    EXPECT_EQ(look("reports"), "transparent");
    // The accent of the dark appearance is another colour: the highlight follows it.
    window->_navigate("pos");
    window->_toggle_theme();
    EXPECT_EQ(look("pos"), window->_tint(COLOR_BRAND_LIGHT, 0.16));
}

// A screen that counts how many of its kind live and whether refresh reached it.
class CountedScreen : public Screen {
  public:
    CountedScreen(AppContext& ctx, int& alive) : Screen(ctx), alive_(alive) { ++alive_; }
    ~CountedScreen() override { --alive_; }
    void build(ui::Widget* parent) override { built_into = parent; }
    ui::Widget* built_into = nullptr;

  private:
    int& alive_;
};

TEST_F(Navigation, EachOpeningMakesAFreshScreenAndEndsTheOneBefore) {
    shell("");
    int alive = 0;
    window->set_view_screen("reports", [&alive](AppContext& ctx) {
        return std::make_unique<CountedScreen>(ctx, alive);
    });
    window->_navigate("reports");
    EXPECT_EQ(alive, 1);
    auto* first = dynamic_cast<CountedScreen*>(window->current_screen());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->built_into, window->content);
    window->_navigate("reports");  // the same view again: a fresh object, the old one gone
    EXPECT_EQ(alive, 1);
    // A view without a screen of its own gets the placeholder; the counted one ends.
    window->_navigate("history");
    EXPECT_EQ(alive, 0);
    EXPECT_NE(window->current_screen(), nullptr);
    EXPECT_EQ(dynamic_cast<CountedScreen*>(window->current_screen()), nullptr);
    settle();
    run_for(400);
    loop::screenshot("placeholder-screen");
    window->_navigate("reports");
    window->_navigate("blank");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(window->current_screen(), nullptr);
    // A screen whose build fails is not kept as the current one.
    window->set_view_screen(
        "reports", window_screen([](MainWindow&) { throw std::runtime_error("qurulmadı"); }));
    EXPECT_THROW(window->_navigate("reports"), std::runtime_error);
    EXPECT_EQ(window->current_screen(), nullptr);
}

TEST_F(Navigation, ACachedPageIsShownAgainAndHiddenPagesKeepTheirPlace) {
    shell("");
    int pos_builds = 0, dash_builds = 0;
    window->set_view_screen("pos", cached_builder("pos", pos_builds));
    window->set_view_screen("dashboard", cached_builder("dashboard", dash_builds));
    window->_navigate("pos");
    ui::Widget* pos_page = window->pages()._cached_page("pos");
    ASSERT_NE(pos_page, nullptr);
    window->_navigate("dashboard");
    settle();
    // Hidden with grid remove: off the screen, still alive, its grid options kept.
    EXPECT_EQ(tk({"winfo", "manager", pos_page->path()}), "");
    EXPECT_EQ(tk({"winfo", "exists", pos_page->path()}), "1");
    window->_navigate("pos");
    settle();
    EXPECT_EQ(pos_builds, 1);
    EXPECT_EQ(window->pages()._cached_page("pos"), pos_page);
    EXPECT_EQ(tk({"winfo", "manager", pos_page->path()}), "grid");
    EXPECT_EQ(tk({"winfo", "ismapped", pos_page->path()}), "1");
    // A page outside the cache leaves the screen at once and is destroyed shortly after.
    window->_navigate("history");
    ui::Widget* history = nullptr;
    for (const auto& child : window->content->children())
        if (child.get() != pos_page && child.get() != window->pages()._cached_page("dashboard"))
            history = child.get();
    ASSERT_NE(history, nullptr);
    const std::string history_path = history->path();
    window->_navigate("dashboard");
    EXPECT_EQ(tk({"winfo", "manager", history_path}), "");
    EXPECT_EQ(tk({"winfo", "exists", history_path}), "1");
    run_for(60);
    EXPECT_EQ(tk({"winfo", "exists", history_path}), "0");
    EXPECT_EQ(dash_builds, 1);
    // A rebuilt shell starts with an empty cache: everything is built anew.
    window->_rebuild_shell();
    EXPECT_TRUE(window->pages()._view_cache.empty());
    window->_navigate("pos");
    EXPECT_EQ(pos_builds, 2);
}

TEST_F(Navigation, LeavingSettingsUsersOrServiceDropsTheCache) {
    shell("");
    int builds = 0;
    window->set_view_screen("pos", cached_builder("pos", builds));
    struct Step {
        std::string view;
        int builds_after;
    };
    // pos → settings → settings keeps it; settings → products drops it; users → blank drops it.
    const std::vector<Step> steps = {{"pos", 1},   {"settings", 1}, {"settings", 1},
                                     {"pos", 2},   {"products", 2}, {"pos", 2},
                                     {"users", 2}, {"blank", 2},    {"pos", 3}};
    for (const auto& s : steps) {
        window->_navigate(s.view);
        EXPECT_EQ(builds, s.builds_after) << s.view;
    }
    window->_navigate("settings");
    ASSERT_FALSE(window->pages()._view_cache.empty());
    window->_navigate("settings");
    EXPECT_FALSE(window->pages()._view_cache.empty());
    window->_navigate("customers");
    EXPECT_TRUE(window->pages()._view_cache.empty());
}

TEST_F(Navigation, AScreenOutsideTheRightsIsRefusedFromEveryPath) {
    shell("top");
    window->_navigate("products");
    const auto before = window->content->children().size();
    const std::string warning = "warning|İcazə yoxdur|Bu bölməyə giriş icazəniz yoxdur.";
    // The menus were built while more was allowed; the rights change under them.
    ui::Button* quick_new_product = nullptr;
    for (const auto& bar : window->sidebar->children())
        for (const auto& child : bar->children())
            if (auto* b = dynamic_cast<ui::Button*>(child.get());
                b && b->cget("text") == "＋ Yeni mal")
                quick_new_product = b;
    ASSERT_NE(quick_new_product, nullptr);
    window->allowed = {"pos", "history", "shifts", "reports"};
    struct Path {
        std::string name;
        std::function<void()> ask;
    };
    const std::vector<Path> paths = {
        {"direct call", [&] { window->_navigate("users"); }},
        {"top menu quick button", [&] { quick_new_product->invoke(); }},
        {"start screen alias", [&] { window->_navigate("home"); }},  // home opens the dashboard
        {"unknown id", [&] { window->_navigate("nowhere"); }},
    };
    for (const auto& p : paths) {
        warnings->clear();
        p.ask();
        EXPECT_EQ(*warnings, std::vector<std::string>{warning}) << p.name;
        EXPECT_EQ(window->current_view, "products") << p.name;
        EXPECT_EQ(window->content->children().size(), before) << p.name;
    }
    EXPECT_TRUE(window->pages()._nav_ms.count("users"));  // a refusal is timed too
    // The side menu's button of a screen that was taken away refuses as well.
    shell("");
    window->allowed = nav_admin_views();
    window->_build_sidebar();
    ui::Widget* reports = window->nav_buttons.at("reports");
    window->allowed = {"pos"};
    warnings->clear();
    static_cast<ui::Button*>(reports)->invoke();
    EXPECT_EQ(*warnings, std::vector<std::string>{warning});
    // The keys number only allowed screens: Ctrl+2 cannot reach a screen taken away.
    window->allowed = {"pos", "reports"};
    window->global_keys()._nav_hotkey(2);
    EXPECT_EQ(window->current_view, "reports");
    window->allowed = {"pos"};
    warnings->clear();
    window->global_keys()._nav_hotkey(2);
    EXPECT_TRUE(warnings->empty());
    EXPECT_EQ(window->current_view, "reports");
}

TEST_F(Navigation, StartScreensNeedNoRightsAndHomeFollowsTheShell) {
    shell("");
    window->allowed = {"pos", "dashboard"};
    int dash = 0;
    window->set_view_screen("dashboard", cached_builder("dashboard", dash));
    window->_navigate("home");
    EXPECT_EQ(window->current_view, "dashboard");
    EXPECT_EQ(dash, 1);
    EXPECT_TRUE(window->pages()._nav_ms.count("home"));
    EXPECT_FALSE(window->pages()._nav_ms.count("dashboard"));
    window->allowed = {};
    window->_navigate("blank");
    EXPECT_EQ(window->current_view, "blank");
    EXPECT_TRUE(warnings->empty());
    window->allowed = {"reports"};
    shell("tiles");
    for (const std::string view : {"home", "blank"}) {
        window->current_view = "pos";
        window->_navigate(view);
        EXPECT_EQ(window->current_view, "home") << view;
    }
    EXPECT_TRUE(warnings->empty());
}

TEST_F(Navigation, MenuIsRebuiltOnEverySwitchOnlyInTheHorizontalShells) {
    for (const std::string key : {"", "rail", "top", "tiles"}) {
        shell(key);
        window->_navigate("pos");
        ui::Widget* first = window->sidebar->children().front().get();
        const std::string first_path = first->path();
        window->_navigate("history");
        const bool rebuilt = window->sidebar->children().front()->path() != first_path;
        EXPECT_EQ(rebuilt, key == "top" || key == "tiles") << "shell '" << key << "'";
    }
}

TEST_F(Navigation, ABuilderErrorStillUncoversRestoresTheIdleGuardAndIsTimed) {
    shell("");
    window->set_view_screen("reports", window_screen([](MainWindow&) {
                                throw std::runtime_error("hesabat qurulmadı");
                            }));
    EXPECT_THROW(window->_navigate("reports"), std::runtime_error);
    EXPECT_FALSE(Tk::get().idle_blocked());
    EXPECT_EQ(window->page_cover()._freeze_n, 0);
    EXPECT_FALSE(window->page_cover()._freeze_slow);
    EXPECT_TRUE(window->pages()._nav_ms.count("reports"));
    EXPECT_EQ(window->current_view, "reports");
    // A navigation from inside a builder nests and both levels are gone afterwards.
    window->set_view_screen("service", window_screen([](MainWindow& a) {
                                EXPECT_TRUE(Tk::get().idle_blocked());
                                a._navigate("pos");
                            }));
    window->allowed.push_back("service");
    window->_navigate("service");
    EXPECT_EQ(window->current_view, "pos");
    EXPECT_FALSE(Tk::get().idle_blocked());
    EXPECT_TRUE(window->pages()._nav_ms.count("service") && window->pages()._nav_ms.count("pos"));
}

TEST_F(Navigation, TillUsersGetTheBarOverEveryScreenButTheLiveSaleScreen) {
    window->set_signed_in_user(
        Record{{"username", "kassa1"}, {"role", "Kassir"}, {"full_name", "Nərgiz Əliyeva"}});
    window->allowed = {"pos", "history", "shifts"};
    shell("tiles");  // a till user always gets the classic frame
    EXPECT_EQ(window->_shell, "");
    EXPECT_EQ(tk({"winfo", "ismapped", window->sidebar->path()}), "0");
    auto bars = [&] {
        int n = 0;
        for (const auto& child : window->content->children())
            if (child->manager() == "place") ++n;
        return n;
    };
    window->_navigate("shifts");
    EXPECT_EQ(bars(), 1);
    window->bars()._kiosk_overlay();
    EXPECT_EQ(bars(), 1);
    // The bar marks the screen it was built on and offers only the allowed till screens.
    ui::Widget* bar = ref_live(window->content, window->bars()._kiosk_bar);
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> texts;
    for (const auto& child : bar->children())
        if (dynamic_cast<ui::Button*>(child.get()))
            texts.push_back(child->cget("text").get<std::string>());
    EXPECT_EQ(texts, (std::vector<std::string>{"🛒  Kassa", "📄  Tarixçə", "⏱  Növbə / X", "🌙",
                                               "—", "🚪  Çıxış"}));
    till->alive = true;
    window->_navigate("pos");
    EXPECT_EQ(bars(), 0);
}

// ----- The cover over slow builds -----

TEST_F(Navigation, OnlySlowOrNewScreensAreBuiltUnderTheCover) {
    shell("");
    run_for(50);
    bool covered = false;
    std::string cursor;
    window->set_view_screen("reports", window_screen([&](MainWindow& a) {
                                covered = a.page_cover()._freeze_cov.has_value();
                                cursor = Tk::get().call({".", "cget", "-cursor"});
                            }));
    struct Case {
        std::optional<int> last_ms;  // none: never opened in this run
        bool covered;
    };
    for (const Case& c :
         std::vector<Case>{{std::nullopt, true}, {180, false}, {251, true}, {250, false}}) {
        window->pages()._nav_ms.erase("reports");
        if (c.last_ms) window->pages()._nav_ms["reports"] = *c.last_ms;
        window->_navigate("reports");
        EXPECT_EQ(covered, c.covered) << (c.last_ms ? *c.last_ms : -1);
        EXPECT_EQ(cursor, c.covered ? "watch" : "") << (c.last_ms ? *c.last_ms : -1);
        run_for(200);
        EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
        EXPECT_EQ(tk({".", "cget", "-cursor"}), "");
    }
}

TEST_F(Navigation, TheCoverIsHandedToTheWindowSystemAtOnceAndARefusalLeavesItUp) {
    shell("");
    run_for(50);
    testing::FakePlatform os;
    window->set_os(os.bundle());
    auto id_of = [&](const std::string& path) {
        return std::stoull(tk({"winfo", "id", path}), nullptr, 16);
    };
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "taken");
        os.paint.flushed.clear();
        os.paint.refuse = refuse;
        window->page_cover()._freeze_slow = true;
        window->page_cover()._freeze(true);
        ASSERT_TRUE(window->page_cover()._freeze_cov.has_value());
        const std::uint64_t dim = id_of(window->page_cover()._freeze_cov->first.path);
        const std::uint64_t pill = id_of(window->page_cover()._freeze_cov->second.path);
        // Both parts of the cover, twice over; a refusal ends that pass, not the cover.
        const std::vector<std::uint64_t> want =
            refuse ? std::vector<std::uint64_t>{dim, dim}
                   : std::vector<std::uint64_t>{dim, pill, dim, pill};
        EXPECT_EQ(os.paint.flushed, want);
        window->page_cover()._freeze(false);
        window->page_cover()._freeze_reset();
        EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
    }
    window->set_os(platform::system_platform());  // the fakes end with this test
}

TEST_F(Navigation, TheCoverLiesOverThePageAreaAndStaysAtLeast150Ms) {
    shell("");
    run_for(50);
    window->page_cover()._freeze_slow = true;
    window->page_cover()._freeze(true);
    ASSERT_TRUE(window->page_cover()._freeze_cov.has_value());
    ui::Widget* dim = window->page_cover()._freeze_cov->first.page;
    const std::string dim_path = dim->path();  // the cover's object ends with the cover
    EXPECT_EQ(tk({"winfo", "rootx", dim_path}), std::to_string(window->content->root_x()));
    EXPECT_EQ(tk({"winfo", "width", dim_path}), std::to_string(window->content->width()));
    // An inner freeze puts up no second cover; the cover stays until the outermost closes.
    window->page_cover()._freeze(true);
    EXPECT_EQ(window->page_cover()._freeze_n, 2);
    window->page_cover()._freeze(false);
    EXPECT_EQ(window->page_cover()._freeze_cov->first.page, dim);
    // A quick build: the cover stays 150 ms in all.
    window->page_cover()._freeze(false);
    run_for(80);
    EXPECT_TRUE(window->page_cover()._freeze_cov.has_value()) << "taken away before 150 ms in all";
    run_for(120);
    EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
    EXPECT_EQ(tk({"winfo", "exists", dim_path}), "0");
    window->page_cover()._freeze(false);  // none open: the count stays at 0
    EXPECT_EQ(window->page_cover()._freeze_n, 0);
    // A slow build: the cover goes 15 ms after it ends.
    window->page_cover()._freeze_slow = true;
    window->page_cover()._freeze(true);
    run_for(300);
    ASSERT_TRUE(window->page_cover()._freeze_cov.has_value());
    window->page_cover()._freeze(false);
    run_for(60);
    EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
}

// Taking the cover away from a window that has lost the keyboard gives it back to the
// field the new page asked for while it was built, not to the window itself.
TEST_F(Navigation, TheCoverGivesTheKeyboardBackToTheFieldThePageAskedFor) {
    shell("");
    run_for(50);
    window->page_cover()._freeze_slow = true;
    window->page_cover()._freeze(true);
    const std::string field = window->content->path() + ".probe";
    tk({"entry", field});
    tk({"pack", field});
    // Another program's window takes the keyboard.
    varokan::testing::OtherProgramWindow other;
    ASSERT_TRUE(other.ok());
    EXPECT_TRUE(run_until([&] { return tk({"focus"}).empty(); })) << tk({"focus"});
    tk({"focus", field});  // only noted: the window has not got the keyboard
    window->page_cover()._freeze(false);
    EXPECT_TRUE(run_until([&] { return tk({"focus"}) == field; })) << tk({"focus"});
}

TEST_F(Navigation, TheSafetyTimerTakesAForgottenCoverAway) {
    shell("");
    run_for(50);
    window->page_cover()._freeze_slow = true;
    window->page_cover()._freeze(true);
    ASSERT_TRUE(window->page_cover()._freeze_cov.has_value());
    run_for(2300);
    EXPECT_TRUE(window->page_cover()._freeze_cov.has_value());
    run_for(400);
    EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
    EXPECT_EQ(window->page_cover()._freeze_n, 0);
    window->page_cover()._freeze(false);
    EXPECT_EQ(window->page_cover()._freeze_n, 0);
}

TEST_F(Navigation, NoCoverOnAMinimisedWindowOrATinyPageArea) {
    shell("");
    run_for(50);
    window->withdraw();
    run_for(50);
    window->page_cover()._freeze_slow = true;
    window->page_cover()._freeze(true);
    EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
    window->page_cover()._freeze(false);
    EXPECT_EQ(tk({".", "cget", "-cursor"}), "");
    window->deiconify();
    run_for(50);
    // A page area 79 px wide is too small for a cover.
    window->content->grid_forget();
    window->content->place(Record{{"x", 300}, {"y", 0}, {"width", 79}, {"height", 600}});
    run_for(50);
    window->page_cover()._freeze(true);
    EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
    window->page_cover()._freeze(false);
}

TEST_F(Navigation, AFailedCoverIsLoggedOncePerRun) {
    shell("");
    run_for(50);
    // A page area whose window is gone makes putting up the cover fail.
    ui::Widget* area = window->content;
    auto* broken = window->make<ui::Frame>();
    Tk::get().call({"destroy", broken->path()});
    window->content = broken;
    for (int i = 0; i < 2; ++i) {
        window->page_cover()._freeze_slow = true;
        window->page_cover()._freeze(true);
        EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
        window->page_cover()._freeze(false);
    }
    window->content = area;
    std::ifstream log(PageCover::curtain_log_path());
    std::string line, all;
    int lines = 0;
    while (std::getline(log, line)) ++lines, all += line;
    EXPECT_EQ(lines, 1);
    EXPECT_NE(all.find("  " + app_version("market") + "  TclError: "), std::string::npos) << all;
}

// ----- How long a switch takes -----

// Each switch is timed with the window's clock, and a page that took long is covered the
// next time it opens; the pages of the page cache are built once. (How long a switch
// takes in fact is measured by bench/navigation_bench.)
TEST_F(Navigation, SwitchTimesDecideTheCoverAndCachedPagesAreBuiltOnce) {
    shell("");
    run_for(50);
    testing::FakeClock& clock = testing::install_fake_clock(*window);
    int pos_builds = 0, dash_builds = 0;
    const ScreenFactory pos = cached_builder("pos", pos_builds, 40);
    const ScreenFactory dash = cached_builder("dashboard", dash_builds, 40);
    // The first build of the sale screen takes 500 ms of the clock, of the dashboard 125 ms;
    // a page shown again from the cache takes none.
    std::map<std::string, bool> covered;
    auto timed = [&](const std::string& view, ScreenFactory inner, int& builds, double first_s) {
        return window_screen([&, view, inner, first_s](MainWindow& a) {
            covered[view] = a.page_cover()._freeze_cov.has_value();
            const int before = builds;
            inner(a)->build(a.content);
            if (builds > before) clock.now += first_s;
        });
    };
    window->set_view_screen("pos", timed("pos", pos, pos_builds, 0.5));
    window->set_view_screen("dashboard", timed("dashboard", dash, dash_builds, 0.125));
    const struct {
        const char* view;
        bool covered;  // under the cover this time
        int ms;        // the time taken as the window notes it
    } steps[] = {
        {"pos", true, 500},        // never opened before
        {"dashboard", true, 125},  // never opened before
        {"pos", true, 0},          // 500 ms last time; from the cache now
        {"dashboard", false, 0},   // 125 ms last time
        {"pos", false, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.view);
        window->_navigate(step.view);
        EXPECT_EQ(covered[step.view], step.covered);
        EXPECT_EQ(window->pages()._nav_ms[step.view], step.ms);
        run_for(200);  // the cover comes off, hidden pages are destroyed
        EXPECT_FALSE(window->page_cover()._freeze_cov.has_value());
    }
    EXPECT_EQ(pos_builds, 1);
    EXPECT_EQ(dash_builds, 1);
}

}  // namespace
}  // namespace varokan::app
