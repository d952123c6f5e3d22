// The restaurant window driven through the interpreter: its title, the top bar's groups
// for each role, the mark of the current group and the sub-bar, refusals, the user menu,
// the light/dark switch, pages, sections and the placeholder page, dialogs, and saving
// the first-run form.
#include "restaurant/zidezizadev.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/restaurant_palette.h"
#include "app/screens/login/app_entry.h"
#include "app/screens/setup/setup_screen.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_tables.h"
#include "restaurant/store/restoran_store.h"
#include "splash/splash.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "tests/splash/canvas_colours.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::restaurant {
namespace {

std::string hex(const Record& color) { return ui::hex_of(ui::rgb_of(text_of(color))); }
std::string hex(const std::string& color) { return ui::hex_of(ui::rgb_of(color)); }

TEST_F(RsWindowTest, TitleCarriesTheVersionAndTheBusinessNameAsItIs) {
    const struct {
        Record name;
        std::string title;
    } cases[] = {
        {nullptr, "Varokan Restoran " + RS_VERSION},
        {"", "Varokan Restoran " + RS_VERSION},
        {"Çinar", "Varokan Restoran " + RS_VERSION + " — Çinar"},
        {"[Ev] $Mətbəx", "Varokan Restoran " + RS_VERSION + " — [Ev] $Mətbəx"},
    };
    for (const auto& c : cases) {
        window->settings = Record::object();
        if (!c.name.is_null()) window->settings["business_name"] = c.name;
        window->_update_title();
        EXPECT_EQ(tk({"wm", "title", "."}), c.title);
    }
    EXPECT_EQ(RS_VERSION, "1.70");
    EXPECT_EQ(window->mode(), "restoran");
}

TEST_F(RsWindowTest, TopBarShowsTheGroupsTheRoleMayOpen) {
    const struct {
        const char* role;
        Texts groups;
        bool front_office;
    } cases[] = {
        {"Admin",
         {"products", "recipes", "receiving", "stockdocs", "stock", "reports", "admin"},
         true},
        {"Operator",
         {"products", "recipes", "receiving", "stockdocs", "stock", "reports", "admin"},
         false},
        {"Kassir", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        sign_in(c.role);
        Texts groups;
        for (const auto& tab : window->_nav_tabs) groups.push_back(tab.group);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(find(*window->sidebar, "Button", "Front office") != nullptr, c.front_office);
        EXPECT_NE(find(*window->sidebar, "Button", "Aysel  ▾"), nullptr);
        EXPECT_NE(find(*window->sidebar, "Button", "◐"), nullptr);
        EXPECT_EQ(find(*window->sidebar, "Button", "—"), nullptr);  // not full screen
        EXPECT_FALSE(window->_kiosk());
    }
    // Tabs open the first view of their group the user may open: an operator's reports
    // tab opens the stock report.
    sign_in("Operator");
    press(*window->sidebar, "Hesabatlar");
    EXPECT_EQ(window->current_view, "rep_stock");
}

TEST(RsUserChip, FirstWordOfTheFullNameElseOfTheUserNameElseADash) {
    const struct {
        Record user;
        const char* chip;
    } cases[] = {
        {Record{{"full_name", "Aysel Quliyeva"}, {"username", "u1"}}, "Aysel  ▾"},
        {Record{{"full_name", "  Rəşad\tƏliyev "}, {"username", "u1"}}, "Rəşad  ▾"},
        {Record{{"full_name", ""}, {"username", "ali veli"}}, "ali  ▾"},
        {Record{{"full_name", "   "}, {"username", "kassir1"}}, "kassir1  ▾"},
        {Record{{"full_name", ""}, {"username", ""}}, "—  ▾"},
        {Record::object(), "—  ▾"},
        {nullptr, "—  ▾"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZidezizaDev::_user_chip_text(c.user), c.chip) << c.user;
}

TEST_F(RsWindowTest, TopBarOfNarrowRightsAndTheWindowButtons) {
    // Only the summary and the front office: no tabs, no sub-bar ever.
    window->allowed = Texts{"home", "frontoffice"};
    sign_in("Kassir");
    EXPECT_TRUE(window->_nav_tabs.empty());
    EXPECT_EQ(button_texts(*window->sidebar), (Texts{"◐", "Aysel  ▾", "Front office"}));
    EXPECT_EQ(window->subbar()->manager(), "");
    ui::Widget* chip = ui::find_widget(*window, window->_user_btn);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(text_of(chip->cget("text")), "Aysel  ▾");

    // One view of a group: its tab opens it directly and no sub-bar shows.
    window->allowed = Texts{"home", "rep_stock"};
    sign_in("Operator");
    ASSERT_EQ(window->_nav_tabs.size(), 1u);
    press(*window->sidebar, "Hesabatlar");
    EXPECT_EQ(window->current_view, "rep_stock");
    EXPECT_EQ(window->subbar()->manager(), "");
    EXPECT_EQ(find(*window->sidebar, "Button", "Front office"), nullptr);

    // Full screen adds the minimise button before the theme button; a rebuild of the bar
    // closes an open user menu.
    window->allowed.reset();
    window->full_screen = true;
    sign_in("Admin");
    const Texts shown = button_texts(*window->sidebar);
    const auto dash = std::find(shown.begin(), shown.end(), "—");
    ASSERT_NE(dash, shown.end());
    EXPECT_EQ(*(dash + 1), "◐");
    window->_toggle_menu();
    ASSERT_TRUE(window->menu_open());
    window->_build_sidebar();
    EXPECT_FALSE(window->menu_open());
    // The bar keeps its 64 px and its bottom rule lies on its lowest pixel.
    app::loop::settle();
    EXPECT_EQ(window->sidebar->height(), 64);
}

// Leaving an administrative screen reads the settings afresh and drops the page cache;
// the front office, staying on a screen and other screens do not.
TEST_F(RsWindowTest, OnANarrowWindowEveryTabStaysClearOfTheControls) {
    // An administrator's seven groups, on the narrowest and an ordinary till screen: the tabs
    // take a smaller font rather than slide under the theme key and the user chip.
    for (const char* size : {"1200x750+0+0", "1280x1024+0+0", "1366x768+0+0"}) {
        SCOPED_TRACE(size);
        window->geometry(size);
        window->set_signed_in_user(
            Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Administrator"}});
        window->_build_layout();
        window->_navigate("home");
        app::loop::wait(100);
        ui::Widget* controls = window->sidebar->children().at(2).get();
        ASSERT_EQ(window->_nav_tabs.size(), 7u);
        for (const auto& tab : window->_nav_tabs) {
            ui::Widget* button = ui::find_widget(*window, tab.button);
            EXPECT_TRUE(button->mapped()) << tab.group;
            EXPECT_GE(button->width(), button->req_width()) << tab.group << ": cut";
            EXPECT_LE(button->root_x() + button->width(), controls->root_x()) << tab.group;
        }
    }
}

// Every tab of the top bar mapped whole and ending before the window buttons.
void expect_tabs_clear(RsTestWindow& window) {
    ui::Widget* controls = window.sidebar->children().at(2).get();
    for (const auto& tab : window._nav_tabs) {
        ui::Widget* button = ui::find_widget(window, tab.button);
        ASSERT_NE(button, nullptr) << tab.group;
        EXPECT_TRUE(button->mapped()) << tab.group;
        EXPECT_GE(button->width(), button->req_width()) << tab.group << ": cut";
        EXPECT_LE(button->root_x() + button->width(), controls->root_x()) << tab.group;
    }
}

// The first administrator of a new shop, "Administrator" by full name, on the narrowest
// screen: the user chip takes its whole name, and still the last group, "İdarə", stands
// whole before the controls, also while it is the current, bold one and in full screen, and
// after pages whose build lays the window out half way (receiving, the front-office setup).
TEST_F(RsWindowTest, TheFirstAdministratorsTabsAllFitANarrowWindow) {
    window->geometry("1200x750+0+0");
    for (const bool full : {false, true})
        for (const char* view : {"home", "products", "receiving", "fo_setup", "settings"}) {
            SCOPED_TRACE(std::string(view) + (full ? ", full screen" : ""));
            window->full_screen = full;
            window->set_signed_in_user(Record{
                   {"username", "admin"}, {"role", "Admin"}, {"full_name", "Administrator"}});
            window->_build_layout();
            window->_navigate(view);
            app::loop::wait(100);
            ASSERT_NE(find(*window->sidebar, "Button", "Administrator  ▾"), nullptr);
            ASSERT_EQ(window->_nav_tabs.size(), 7u);
            expect_tabs_clear(*window);
        }
}

TEST_F(RsWindowTest, TheLightDarkSwitchKeepsTheTabsFittedToANarrowWindow) {
    // The switch rebuilds the bar at the width it had: the tabs are fitted again all the
    // same, in both directions.
    window->geometry("1200x750+0+0");
    sign_in("Admin");
    app::loop::wait(100);
    ASSERT_EQ(window->_nav_tabs.size(), 7u);
    for (const char* mode : {"dark", "light"}) {
        SCOPED_TRACE(mode);
        ui::set_appearance_mode(mode == std::string("dark") ? "light" : "dark");
        window->_toggle_theme();
        app::loop::wait(100);
        ASSERT_EQ(ui::appearance_mode(), mode);
        expect_tabs_clear(*window);
    }
}

// A shop name too long for the narrowest screen: the bar shows the name's start, cut with
// "…", and every tab stays whole before the controls; a wider window gives more of it back.
TEST_F(RsWindowTest, ALongShopNameGivesWayToTheTabs) {
    const std::string name = "Şirvanşahlar Sarayı Milli Mətbəx Restoranı və Şadlıq Evi — Bakı";
    window->settings = Record{{"business_name", name}};
    sign_in("Admin");
    size_t shown_before = 0;
    for (const char* size : {"1200x750+0+0", "1920x1080+0+0"}) {
        SCOPED_TRACE(size);
        window->geometry(size);
        window->_build_layout();
        window->_navigate("home");
        app::loop::wait(150);
        ASSERT_EQ(window->_nav_tabs.size(), 7u);
        expect_tabs_clear(*window);
        ui::Widget* title = window->sidebar->children().at(0)->children().at(1).get();
        const std::string shown = text_of(title->cget("text"));
        EXPECT_EQ(shown.rfind("Şirvanşahlar", 0), 0u) << shown;
        EXPECT_GT(shown.size(), shown_before) << shown;
        shown_before = shown.size();
        if (size == std::string("1200x750+0+0")) {
            EXPECT_EQ(shown.substr(shown.size() - 3), "…") << shown;
        }
    }
}

TEST_F(RsWindowTest, TabsStandStillWhenTheCurrentOneTurnsBold) {
    // A window wide enough for the full tab font: each tab keeps its place and width
    // whichever group is current, also a bold tab before it or the tab itself.
    window->geometry("1600x750+0+0");
    sign_in("Admin");
    app::loop::wait(100);
    auto places = [&] {
        std::vector<std::pair<int, int>> out;
        for (const auto& tab : window->_nav_tabs) {
            ui::Widget* button = ui::find_widget(*window, tab.button);
            out.emplace_back(button->root_x(), button->width());
        }
        return out;
    };
    const auto at_home = places();
    for (const char* view : {"products", "stock", "rep_sales", "fo_setup"}) {
        SCOPED_TRACE(view);
        window->_navigate(view);
        app::loop::wait(50);
        EXPECT_EQ(places(), at_home);
        expect_tabs_clear(*window);
    }
}

TEST_F(RsWindowTest, LeavingAnAdministrativeScreenRefreshesTheSettings) {
    sign_in("Super", "settings");
    const std::string stored = text_of(window->shop_store()->get_settings()["business_name"]);
    auto mark = [&] {
        window->settings["business_name"] = "köhnə";
        auto* page = window->content->make<ui::Frame>();
        window->pages()._view_cache["old"] = {page, page->path()};
    };
    auto refreshed = [&] { return text_of(window->settings["business_name"]) != "köhnə"; };
    const struct {
        const char* to;
        bool refresh;
        const char* current;  // the current view afterwards
    } steps[] = {
        {"settings", false, "settings"},  // the same view again
        {"frontoffice", false, "settings"}, {"home", true, "home"},
        {"settings", false, "settings"},                                   // from home
        {"users", true, "users"},           {"service", true, "service"},  // the view left counts
        {"audit", true, "audit"},           {"products", false, "products"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        mark();
        window->_navigate(step.to);
        app::loop::settle();
        EXPECT_EQ(refreshed(), step.refresh);
        EXPECT_EQ(window->pages()._view_cache.empty(), step.refresh);
        if (step.refresh) {
            EXPECT_EQ(text_of(window->settings["business_name"]), stored);
        }
        EXPECT_EQ(window->current_view, step.current);
        window->pages()._view_cache.clear();
        if (window->front_office()._fo_alive()) window->front_office()._fo_exit();
    }
    // The restaurant builds screens at once: no build is timed.
    EXPECT_TRUE(window->pages()._nav_ms.empty());
}

TEST_F(RsWindowTest, AnAllowedViewWithoutAScreenOpensTheSummaryUnderItsOwnId) {
    window->allowed = Texts{"home", "pos", "products"};
    sign_in("Operator", "products");
    window->_navigate("pos");
    app::loop::settle();
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(window->current_view, "pos");
    for (const auto& tab : window->_nav_tabs)
        EXPECT_EQ(ui::find_widget(*window, tab.button)->cget("font")["weight"], "normal");
    EXPECT_EQ(window->subbar()->manager(), "");
    // A refused view leaves an open user menu open.
    window->_toggle_menu();
    window->_navigate("users");
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_TRUE(window->menu_open());
    EXPECT_EQ(window->current_view, "pos");
}

TEST_F(RsWindowTest, TheCurrentGroupIsMarkedAndItsViewsFillTheSubBar) {
    sign_in("Admin");
    const struct {
        const char* view;
        std::optional<std::string> group;
        Texts subbar;  // empty: the sub-bar is off the window
    } cases[] = {
        {"rep_sales", "reports", {"Kassa", "Satış", "Stok hərəkəti"}},
        {"home", std::nullopt, {}},
        {"products", "products", {}},
        {"users",
         "admin",
         {"Front office", "Firmalar", "İstifadəçilər", "Parametrlər", "Hərəkət jurnalı"}},
        {"rep_cash", "reports", {"Kassa", "Satış", "Stok hərəkəti"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        window->_navigate(c.view);
        app::loop::settle();
        EXPECT_EQ(window->current_view, c.view);
        int active = 0;
        for (const auto& tab : window->_nav_tabs) {
            ui::Widget* button = ui::find_widget(*window, tab.button);
            ui::Widget* line = ui::find_widget(*window, tab.underline);
            const bool on = c.group && *c.group == tab.group;
            active += on;
            EXPECT_EQ(button->cget("font")["weight"], on ? "bold" : "normal") << tab.group;
            EXPECT_EQ(hex(button->cget("text_color")),
                      hex(on ? window->_text() : window->_muted()));
            EXPECT_EQ(text_of(line->cget("fg_color")), on ? std::string(ACCENT) : "transparent");
        }
        EXPECT_EQ(active, c.group ? 1 : 0);
        ui::Widget* sub = window->subbar();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->manager(), c.subbar.empty() ? "" : "grid");
        if (c.subbar.empty()) continue;
        EXPECT_EQ(sub->height(), 44);
        EXPECT_EQ(button_texts(*sub), c.subbar);
        // The current view's button is bold copper on the raised colour.
        const std::string label = rs_sublabel(c.view);
        ui::Widget* current = find(*sub, "Button", label);
        EXPECT_EQ(current->cget("font")["weight"], "bold");
        EXPECT_EQ(text_of(current->cget("text_color")), ACCENT);
    }
    // A sub-bar button opens its view.
    window->_navigate("rep_cash");
    press(*window->subbar(), "Stok hərəkəti");
    EXPECT_EQ(window->current_view, "rep_stock");
}

TEST_F(RsWindowTest, RebuildingTheShellStartsAFreshFrameAndTheBrandLeadsHome) {
    sign_in("Admin", "rep_cash");
    window->pages()._view_cache["rep_cash"] = {window->content, window->content->path()};
    for (int i = 0; i < 2; ++i) window->_rebuild_shell();
    EXPECT_TRUE(window->pages()._view_cache.empty());
    window->_navigate("rep_sales");
    app::loop::settle();
    int subbars = 0;
    for (const auto& child : window->children())
        subbars += child->manager() == "grid" && child.get() != window->sidebar &&
                   child.get() != window->content;
    EXPECT_EQ(subbars, 1);
    EXPECT_EQ(window->subbar()->manager(), "grid");
    // The business name at the left of the top bar opens the summary page.
    ui::Widget* brand = find(*window->sidebar, "Label", "Restoran");
    ASSERT_NE(brand, nullptr);
    tk({"event", "generate", brand->path(), "<Button-1>", "-x", "3", "-y", "3"});
    app::loop::settle();
    EXPECT_EQ(window->current_view, "home");
    EXPECT_EQ(window->subbar()->manager(), "");
}

TEST_F(RsWindowTest, ViewsTheUserMayNotOpenAreRefused) {
    sign_in("Kassir");
    EXPECT_EQ(window->current_view, "home");
    for (const char* view : {"products", "rep_sales", "service", "settings"}) {
        dynamic_cast<testing::FakeDialogs&>(window->dialogs()).messages.clear();
        window->_navigate(view);
        ASSERT_EQ(warnings().size(), 1u) << view;
        EXPECT_EQ(warnings()[0].first, "İcazə yoxdur");
        EXPECT_EQ(warnings()[0].second, "Bu bölməyə giriş icazəniz yoxdur.");
        EXPECT_EQ(window->current_view, "home");
    }
    // The front office opens without becoming the current view.
    dynamic_cast<testing::FakeDialogs&>(window->dialogs()).messages.clear();
    press(*window->sidebar, "Front office");
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(window->current_view, "home");
}

TEST_F(RsWindowTest, UserMenuItemsCloseTheMenuBeforeTheyRun) {
    sign_in("Admin", "products");
    window->_close_menu();  // nothing open: stays closed
    EXPECT_FALSE(window->menu_open());
    window->_toggle_menu();
    ASSERT_TRUE(window->menu_open());
    window->_toggle_menu();
    EXPECT_FALSE(window->menu_open());

    ui::set_appearance_mode("light");
    window->_rebuild_shell_and_view();
    window->_toggle_menu();
    ui::Widget* menu = nullptr;
    for (const auto& child : window->children())
        if (find(*child, "Button", "   Çıxış")) menu = child.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(button_texts(*menu), (Texts{"   Şifrəni dəyiş", "   Ehtiyat nüsxə",
                                          "   Açıq / tünd görünüş", "   Çıxış"}));
    press(*menu, "   Açıq / tünd görünüş");
    EXPECT_FALSE(window->menu_open());
    EXPECT_TRUE(window->_is_dark());
}

TEST_F(RsWindowTest, TheFrameBuiltInTheDarkLookPaintsTheWindowBehindTheUserMenuDark) {
    // The window painted while the light look was in force, then the dark look taken: the
    // frame built afterwards paints the window itself too, so the user menu's rounded
    // corners, which hang over the top bar, show no light patches.
    ui::set_appearance_mode("light");
    window->configure(Record{{"fg_color", window->_bg()}});
    ui::set_appearance_mode("dark");
    sign_in("Admin", "products");
    EXPECT_EQ(hex(window->cget("fg_color")), hex(app::restaurant::pal("bg", true)));
    // The switch back to light paints it light again.
    window->_toggle_theme();
    app::loop::settle();
    EXPECT_EQ(hex(window->cget("fg_color")), hex(app::restaurant::pal("bg", false)));
}

TEST_F(RsWindowTest, EscapeClosesTheUserMenuAndLeavesTheScreen) {
    window->global_keys()._bind_global_keys();  // as start-up does
    sign_in("Admin", "products");
    window->_toggle_menu();
    app::loop::settle();
    ASSERT_TRUE(window->menu_open());
    app::loop::give_focus(window->content->path());
    tk({"event", "generate", window->content->path(), "<KeyPress-Escape>"});
    app::loop::settle();
    EXPECT_FALSE(window->menu_open());
    EXPECT_EQ(window->current_view, "products");
    // The next tap on the chip opens a fresh menu.
    window->_toggle_menu();
    EXPECT_TRUE(window->menu_open());
}

// The card names the user and the role and lists what the role may do, in a card whose
// height follows the number of items.
TEST_F(RsWindowTest, UserMenuListsTheRolesItemsInACardOfFixedSize) {
    const struct {
        Record user;
        Texts header;
        Texts items;
    } cases[] = {
        {Record{{"username", "a"},
                {"role", "Admin"},
                {"role_name", "Baş admin"},
                {"full_name", "Aysel Quliyeva"}},
         {"Aysel Quliyeva", "Baş admin"},
         {"Şifrəni dəyiş", "Ehtiyat nüsxə", "Açıq / tünd görünüş", "Çıxış"}},
        // The service login has no password of its own to change: no item that does nothing.
        {Record{
             {"username", "servis"}, {"role", "Super"}, {"full_name", "Servis"}, {"service", true}},
         {"Servis", "Super"},
         {"Ehtiyat nüsxə", "Açıq / tünd görünüş", "Çıxış"}},
        {Record{{"username", "o"}, {"role", "Operator"}, {"role_name", ""}},
         {"", "Operator"},
         {"Açıq / tünd görünüş", "Çıxış"}},
        {nullptr, {"", ""}, {"Açıq / tünd görünüş", "Çıxış"}},
    };
    sign_in("Admin", "products");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user.dump());
        window->set_signed_in_user(c.user);
        window->_toggle_menu();
        app::loop::settle();
        ui::Widget* menu = ui::find_widget(*window, window->_menu_overlay.path);
        ASSERT_NE(menu, nullptr);
        Texts items;
        for (const std::string& text : button_texts(*menu)) {
            ASSERT_EQ(text.rfind("   ", 0), 0u) << text;
            items.push_back(text.substr(3));
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(label_texts(*menu), c.header);
        EXPECT_EQ(menu->height(), 38 * static_cast<int>(c.items.size()) + 78);
        EXPECT_EQ(menu->width(), 240);
        // Hanging from the top bar at the right, 24 px in.
        EXPECT_EQ(menu->root_x() + menu->width(), window->root_x() + window->width() - 24);
        EXPECT_EQ(menu->root_y() - window->root_y(), 62);
        EXPECT_EQ(text_of(find(*menu, "Button", "   Çıxış")->cget("text_color")), BRICK);
        window->_toggle_menu();
        EXPECT_FALSE(window->menu_open());
    }
    // "Çıxış" takes the menu down before the login panel is built.
    window->set_signed_in_user(Record{{"username", "u1"}, {"role", "Admin"}, {"full_name", "A"}});
    window->_toggle_menu();
    press(*ui::find_widget(*window, window->_menu_overlay.path), "   Çıxış");
    EXPECT_FALSE(window->menu_open());
    EXPECT_NE(window->rs_login_panel(), nullptr);
    EXPECT_TRUE(window->signed_in_user().is_null());
}

TEST_F(RsWindowTest, ThemeSwitchRecoloursTheFrameAndIsStored) {
    ui::set_appearance_mode("light");
    sign_in("Admin", "rep_sales");
    const struct {
        const char* mode;
        const char *bg, *bar, *muted;
    } after[] = {{"dark", "#141210", "#191613", "#9C8F7D"},
                 {"light", "#F6F1E9", "#FFFDF8", "#8C7E6C"}};
    for (const auto& c : after) {
        SCOPED_TRACE(c.mode);
        window->_toggle_menu();
        window->_toggle_theme();
        app::loop::settle();
        EXPECT_FALSE(window->menu_open());
        EXPECT_EQ(ui::appearance_mode(), c.mode);
        EXPECT_EQ(text_of(window->shop_store()->get_meta("ui_theme", "")), c.mode);
        EXPECT_EQ(hex(window->content->cget("fg_color")), hex(std::string(c.bg)));
        EXPECT_EQ(hex(window->sidebar->cget("fg_color")), hex(std::string(c.bar)));
        EXPECT_EQ(hex(window->cget("fg_color")), hex(std::string(c.bg)));
        // The rebuilt top bar takes the other half of each pair; the view is shown again.
        ui::Widget* products = find(*window->sidebar, "Button", "Məhsullar");
        EXPECT_EQ(hex(products->cget("text_color")), hex(std::string(c.muted)));
        EXPECT_EQ(window->current_view, "rep_sales");
    }
}

TEST_F(RsWindowTest, TheCurtainAfterLoginTakesTheCopperPaletteNotTheRetailGreen) {
    splash::Splash* curtain = window->app_entry()._curtain_open("Xoş gəldiniz, Aysel…");
    ASSERT_NE(curtain, nullptr);
    const Texts colours = varokan::testing::canvas_colours(curtain->canvas());
    EXPECT_EQ(hex(colours.front()), hex(app::restaurant::pal("bg", true)));
    EXPECT_NE(std::find(colours.begin(), colours.end(), std::string(ACCENT)), colours.end());
    // Not one green or blue-green, by the rule that turns the widget set's greens to copper.
    for (const std::string& c : colours) EXPECT_EQ(text_of(conv(Record(c))), c) << c;
    curtain->close(false);
}

TEST_F(RsWindowTest, PagesAndSectionsAreBuiltInTheRestaurantFrame) {
    sign_in("Admin", "products");
    RsPage plain = window->_page("Məhsullar");
    app::loop::wait(100);  // the pages before are destroyed 30 ms after they leave
    EXPECT_EQ(label_texts(*window->content), (Texts{"Məhsullar"}));
    EXPECT_EQ(dynamic_cast<ui::ScrollableFrame*>(plain.page), nullptr);
    ASSERT_NE(plain.actions, nullptr);
    EXPECT_TRUE(plain.actions->children().empty());
    EXPECT_EQ(plain.actions->manager(), "pack");

    RsPage scrolled = window->_page("Stok", "Anbar qalıqları", true);
    app::loop::settle();
    EXPECT_NE(dynamic_cast<ui::ScrollableFrame*>(scrolled.page), nullptr);
    RsWidgets w = window->widgets();
    ui::Widget* body = w._section(scrolled.page, "Qaydalar", "Xidmət haqqı hesaba əlavə olunur.");
    ui::Widget* bare = w._section(scrolled.page, "Boş");
    app::loop::settle();
    EXPECT_EQ(label_texts(*scrolled.page), (Texts{"Stok", "Anbar qalıqları", "Qaydalar",
                                                  "Xidmət haqqı hesaba əlavə olunur.", "Boş"}));
    EXPECT_EQ(body->children().size(), 0u);
    EXPECT_EQ(label_texts(*bare->parent()), (Texts{"Boş"}));
    EXPECT_EQ(hex(body->parent()->cget("fg_color")), hex(window->_card()));
    // The page before is gone from the content area.
    app::loop::wait(100);
    EXPECT_EQ(label_texts(*window->content).front(), "Stok");
}

TEST_F(RsWindowTest, PlaceholderPageShowsItsStageHeadingAndPoints) {
    sign_in("Admin", "products");
    const struct {
        Texts points;
        Texts labels;
    } cases[] = {
        {{"Zallar və stollar", "Ofisiantlar"},
         {"Front office", "Tezliklə", "Mərhələ 3", "Bu bölmə hazırlanır", "—", "Zallar və stollar",
          "—", "Ofisiantlar"}},
        {{}, {"Front office", "Tezliklə", "Mərhələ 3", "Bu bölmə hazırlanır"}},
    };
    for (const auto& c : cases) {
        window->_rs_soon("Front office", "Tezliklə", c.points, "3");
        app::loop::wait(100);
        EXPECT_EQ(label_texts(*window->content), c.labels);
    }
}

TEST_F(RsWindowTest, WidgetMakersKeepTheirFixedLookAndRefuseRepeatedSettings) {
    sign_in("Admin", "products");
    RsWidgets w = window->widgets();
    ui::Widget* page = window->_page("Sınaq").page;
    const struct {
        Record value;
        const char* shown;
    } entries[] = {{0, "0"}, {nullptr, ""}, {"", ""}, {"Çay [1] $x", "Çay [1] $x"}, {2.5, "2.5"}};
    for (const auto& c : entries) EXPECT_EQ(w._entry(page, c.value)->get(), c.shown) << c.value;
    EXPECT_EQ(w._entry(page, "", 0)->cget("width"), w._entry(page)->cget("width"));
    EXPECT_EQ(w._entry(page, "", 220)->cget("width"), 220);
    EXPECT_EQ(text_of(w._entry(page, "", {}, Record{{"show", "•"}})->cget("show")), "•");
    EXPECT_THROW(w._entry(page, "", {}, Record{{"height", 50}}), std::invalid_argument);

    EXPECT_EQ(text_of(w._label(page, "şifrə")->cget("text")), "ŞİFRƏ");
    auto* tall = w._accent_btn(
        page, "Yadda saxla", [] {}, Record{{"height", 44}});
    EXPECT_EQ(tall->cget("height"), 44);
    EXPECT_EQ(tall->cget("font")["weight"], "bold");
    auto* other_font = w._accent_btn(
        page, "Bax", [] {}, Record{{"font", F(20)}});
    EXPECT_EQ(other_font->cget("height"), 38);
    EXPECT_EQ(other_font->cget("font")["size"], 20);
    EXPECT_THROW(w._accent_btn(
                     page, "x", [] {}, Record{{"fg_color", "#000000"}}),
                 std::invalid_argument);
    EXPECT_EQ(hex(w._ghost_btn(
                       page, "Ləğv", [] {}, "")
                      ->cget("text_color")),
              hex(window->_text()));
    EXPECT_EQ(text_of(w._ghost_btn(
                           page, "Sil", [] {}, BRICK)
                          ->cget("text_color")),
              BRICK);
    ui::Widget* stat = w._stat(page, "1 250.00 ₼", "Bu gün");
    EXPECT_EQ(label_texts(*stat), (Texts{"1 250.00 ₼", "Bu gün"}));
    EXPECT_EQ(hex(stat->children()[0]->cget("text_color")), hex(window->_text()));
}

TEST_F(RsWindowTest, LabelActionsAreHiddenWhileLabelPrintingIsOff) {
    using Action = std::pair<std::string, int>;
    const std::vector<Action> actions = {
        {"Aç", 1}, {"🏷  Etiket çap", 2}, {"etiket", 3}, {"🏷  Etiket", 4}};
    const struct {
        Record stored;
        std::vector<Action> shown;
    } cases[] = {
        {nullptr, {{"Aç", 1}, {"etiket", 3}}},
        {"0", {{"Aç", 1}, {"etiket", 3}}},
        {"1 ", {{"Aç", 1}, {"etiket", 3}}},
        {"1", actions},
    };
    for (const auto& c : cases) {
        if (!c.stored.is_null()) window->shop_store()->set_meta("rs_svc_labels", c.stored);
        EXPECT_EQ(window->_rs_no_label(actions), c.shown) << c.stored;
    }
    EXPECT_TRUE(window->_rs_no_label(std::vector<Action>{}).empty());
}

TEST_F(RsWindowTest, TablesTakeTheRestaurantRowsAndOfferLabelsOnlyWhenSwitchedOn) {
    sign_in("Admin", "products");
    ui::Widget* page = window->_page("Məhsullar").page;
    const app::ColumnDefs columns = {{"n", "№", 50}, {"ad", "Ad", 200, "w", true}};
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        ui::set_appearance_mode(mode);
        auto [frame, tree] = window->tables()._fast_table(page, columns);
        EXPECT_EQ(tree->call("tag", {"configure", "odd", "-background"}), window->_raise());
        const std::string map = tk({"ttk::style", "map", "VR.Treeview", "-background"});
        EXPECT_NE(map.find(ACCENT), std::string::npos) << map;
        EXPECT_NE(tk({"ttk::style", "map", "VR.Treeview", "-foreground"}).find("white"),
                  std::string::npos);
    }
    // The button bar of a table: label printing only while its switch is on.
    auto [frame, tree] = window->tables()._fast_table(page, columns);
    const std::vector<app::TableKit::RowButton> buttons = {
        {"Aç", [](const std::string&) {}, ""},
        {"🏷  Etiket çap", [](const std::string&) {}, ""}};
    for (const char* on : {"0", "1"}) {
        window->shop_store()->set_meta("rs_svc_labels", on);
        auto* bar = page->make<ui::Frame>();
        window->tables()._tree_buttons(bar, *tree, buttons, false);
        const Texts shown = button_texts(*bar);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "🏷  Etiket çap"), on[0] == '1') << on;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Aç"), 1);
    }
}

TEST_F(RsWindowTest, DialogsAreModalCardsThatEscapeCloses) {
    sign_in("Admin", "products");
    ZidezizaDev::RsDialog d = window->_rs_dialog("Stol köçür");
    RsWidgets(window->look())._label(d.body, "Yeni stol")->pack();
    window->_rs_dialog_show(d.win, d.card, 420, 300);
    app::loop::wait(200);
    EXPECT_EQ(tk({"winfo", "width", d.win->path()}), "420");
    EXPECT_EQ(tk({"winfo", "height", d.win->path()}), "300");
    EXPECT_EQ(tk({"wm", "title", d.win->path()}), "Stol köçür");
    EXPECT_EQ(ui::grab_current(), d.win->path());
    EXPECT_EQ(hex(d.card->cget("fg_color")), hex(window->_card()));
    const std::string path = d.win->path();
    tk({"event", "generate", path, "<Escape>"});
    app::loop::settle();
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");

    // Without a height the dialog is 34 px taller than its card asks for.
    ZidezizaDev::RsDialog fitted = window->_rs_dialog("Qeyd");
    RsWidgets(window->look())._entry(fitted.body, "", 300)->pack();
    window->_rs_dialog_show(fitted.win, fitted.card, 420);
    app::loop::wait(150);
    const int card_h = std::stoi(tk({"winfo", "reqheight", fitted.card->path()}));
    EXPECT_EQ(std::stoi(tk({"winfo", "height", fitted.win->path()})), card_h + 34);
    EXPECT_EQ(std::stoi(tk({"winfo", "width", fitted.win->path()})), 420);
    fitted.win->destroy();

    // Closed within 100 ms: it never takes the grab.
    ZidezizaDev::RsDialog quick = window->_rs_dialog("Tez");
    window->_rs_dialog_show(quick.win, quick.card, 300);
    quick.win->destroy();
    app::loop::wait(200);
    EXPECT_EQ(ui::grab_current(), "");
}

// The question dialog, answered by a timer while the call waits, as a user would.
TEST_F(RsWindowTest, QuestionsAnswerTheTrimmedTextAQuickChoiceOrNone) {
    sign_in("Admin", "products");
    using Step = std::function<void(ZidezizaDev::RsAskDialog&)>;
    auto type_in = [](const std::string& text) {
        return [text](ZidezizaDev::RsAskDialog& d) {
            d.entry->erase("0", "end");
            d.entry->insert("0", text);
        };
    };
    auto press_ok = [](ZidezizaDev::RsAskDialog& d) { d.ok->invoke(); };
    auto escape = [](ZidezizaDev::RsAskDialog& d) {
        ui::Tk::get().call({"event", "generate", d.entry->entry_path(), "<Escape>"});
    };
    auto enter = [](ZidezizaDev::RsAskDialog& d) {
        app::loop::give_focus(d.entry->entry_path());
        ui::Tk::get().call({"event", "generate", d.entry->entry_path(), "<KeyPress-Return>"});
    };
    auto second_quick = [](ZidezizaDev::RsAskDialog& d) {
        dynamic_cast<ui::Button*>(d.quick->children()[1].get())->invoke();
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::optional<std::string> answer;
    } cases[] = {
        {"blanks around a word", {type_in("  \t12 \n"), press_ok}, "12"},
        {"empty entry", {type_in(""), press_ok}, ""},
        {"Enter confirms", {type_in("Qonaq [1] $x"), enter}, "Qonaq [1] $x"},
        {"Enter at once answers the starting text", {enter}, "2"},
        {"Escape cancels", {type_in("5"), escape}, std::nullopt},
        {"a quick choice replaces what was typed", {type_in("99"), second_quick}, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string selected;
        ui::Tk::get().after(250, [&] {
            ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
            if (!d.win) return;
            selected = ui::Tk::get().call({d.entry->entry_path(), "selection", "present"});
            for (const Step& step : c.steps) step(d);
        });
        const auto answer =
            window->dialogs().ask_quick("Qonaqlar", "Neçə qonaq?", "2", {"1", "4", "6", "8", "10"},
                                        false);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(selected, "1") << "the starting text is selected for typing over";
        EXPECT_EQ(window->_rs_ask_dlg.win, nullptr);
    }
    // A secret question masks what is typed and answers the text itself.
    ui::Tk::get().after(250, [&] {
        ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
        EXPECT_EQ(text_of(d.entry->cget("show")), "•");
        EXPECT_EQ(d.quick, nullptr);
        d.entry->insert("end", "4321");
        d.ok->invoke();
    });
    EXPECT_EQ(window->dialogs().ask_quick("PIN", "Menecerin PIN kodu", "", {}, true), "4321");
}

// The quick choices: four pills to a row, each as narrow as its text; a choice answers
// at once, also under a mask.
TEST_F(RsWindowTest, QuickChoicesFillRowsOfFourAndAnswerAtOnce) {
    sign_in("Admin", "products");
    auto grid_of = [](ui::Widget* b) {
        const std::string info = ui::Tk::get().call({"grid", "info", b->path()});
        auto word_after = [&](const std::string& key) {
            const size_t at = info.find(key + " ");
            return info.substr(at + key.size() + 1,
                               info.find(' ', at + key.size() + 1) - at - key.size() - 1);
        };
        return word_after("-row") + "," + word_after("-column") + "," + word_after("-sticky");
    };
    const struct {
        Texts quick;
        Texts cells;
    } cases[] = {
        {{"Soyuq", "Gec", "Səhv", "Qonaq", "Digər"}, {"0,0,w", "0,1,w", "0,2,w", "0,3,w", "1,0,w"}},
        {{"1", "2", "3", "4", "5", "6"}, {"0,0,w", "0,1,w", "0,2,w", "0,3,w", "1,0,w", "1,1,w"}},
    };
    for (const auto& c : cases) {
        Texts cells;
        ui::Tk::get().after(200, [&] {
            ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
            for (const auto& b : d.quick->children()) {
                cells.push_back(grid_of(b.get()));
                EXPECT_EQ(b->cget("width"), 10);
            }
            dynamic_cast<ui::Button*>(d.quick->children().back().get())->invoke();
        });
        const auto answer = window->dialogs().ask_quick("Ləğv", "Səbəb?", "", c.quick, true);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(answer, c.quick.back());
    }
}

// Closed before its delayed steps: no grab, no focus, no answer; the title bar's close
// box cancels as "Ləğv" does.
TEST_F(RsWindowTest, QuestionsClosedEarlyOrFromTheTitleBarAnswerNothing) {
    sign_in("Admin", "products");
    std::string grab = "?";
    // Escape once the question is on the screen: a key sent to a window not yet shown
    // would be lost, and the question would wait for ever.
    std::function<void()> escape = [&] {
        ui::Entry* entry = window->_rs_ask_dlg.entry;
        if (!entry || ui::Tk::get().call({"winfo", "viewable", entry->entry_path()}) != "1") {
            ui::Tk::get().after(20, escape);
            return;
        }
        app::loop::give_focus(entry->entry_path());
        ui::Tk::get().call({"event", "generate", entry->entry_path(), "<Escape>"});
    };
    ui::Tk::get().after(20, escape);
    EXPECT_EQ(window->dialogs().ask_quick("Qeyd", "Qeyd?", "az duz", {}, false), std::nullopt);
    app::loop::wait(200);
    EXPECT_EQ(ui::grab_current(), "");

    ui::Tk::get().after(200, [&] {
        ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
        grab = ui::grab_current();
        d.entry->insert("end", " 5");
        // What the window manager runs for the close box: Tk destroys the window unless
        // a handler is set.
        const std::string handler =
            ui::Tk::get().call({"wm", "protocol", d.win->path(), "WM_DELETE_WINDOW"});
        if (handler.empty())
            d.win->destroy();
        else
            ui::Tk::get().call({"uplevel", "#0", handler});
    });
    EXPECT_EQ(window->dialogs().ask_quick("Qonaqlar", "Neçə?", "2", {}, false), std::nullopt);
    EXPECT_NE(grab, "");  // the question was modal while it was open
}

// ----- The first-run form -----

void type(ui::Entry* entry, const std::string& text) {
    ui::Tk::get().call({entry->entry_path(), "delete", "0", "end"});
    ui::Tk::get().call({entry->entry_path(), "insert", "0", text});
}

TEST_F(RsWindowTest, FirstRunFormRefusesBadNamesAndSavesTrimmedIntoTheTitle) {
    window->show_setup();
    app::loop::settle();
    auto form = [&] { return app::shown_setup_form(*window); };
    ASSERT_NE(form(), nullptr);
    const std::string forty(40, 'a');
    const struct {
        std::string name;
        const char* message;
    } refused[] = {{"", "Biznesin adı boş ola bilməz"},
                   {"    ", "Biznesin adı boş ola bilməz"},
                   {" " + forty + "b ", "Biznesin adı ən çox 40 simvol ola bilər"}};
    for (const auto& c : refused) {
        type(form()->field("business_name"), c.name);
        form()->save();
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(text_of(form()->error_line()->cget("text")), c.message);
        EXPECT_EQ(form()->field("business_name")->get(), c.name);
        EXPECT_FALSE(window->shop_store()->is_configured());
    }
    type(form()->field("business_name"), "  " + forty + "  ");
    type(form()->field("business_phone"), "");
    app::loop::give_focus(form()->field("business_phone")->entry_path());
    tk({"event", "generate", form()->field("business_phone")->entry_path(), "<KeyPress-Return>",
        "-when", "now"});
    app::loop::settle();
    EXPECT_EQ(form(), nullptr);
    EXPECT_TRUE(window->shop_store()->is_configured());
    EXPECT_EQ(window->settings["business_name"], forty);
    EXPECT_EQ(tk({"wm", "title", "."}), "Varokan Restoran " + RS_VERSION + " — " + forty);
    EXPECT_NE(window->login_frame, nullptr);
}

// The form is dark whatever look was chosen; forty Azerbaijani letters are forty
// characters, and the name alone is enough.
TEST_F(RsWindowTest, FirstRunFormIsDarkAndCountsLettersNotBytes) {
    ui::set_appearance_mode("light");
    window->_set_meta("ui_theme", "light");
    window->show_setup();
    app::loop::settle();
    app::SetupForm* form = app::shown_setup_form(*window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ui::appearance_mode(), "dark");
    EXPECT_EQ(hex(window->cget("fg_color")), hex(std::string("#141210")));
    EXPECT_EQ(label_texts(*form).at(1), "Restoranınızı tanıyaq");
    EXPECT_EQ(tk({"focus"}), form->field("business_name")->entry_path());
    std::string name;
    for (int i = 0; i < 41; ++i) name += "ə";
    type(form->field("business_name"), name);
    form->save();
    ASSERT_NE(app::shown_setup_form(*window), nullptr);
    EXPECT_EQ(text_of(form->error_line()->cget("text")), "Biznesin adı ən çox 40 simvol ola bilər");
    name.resize(name.size() - std::string("ə").size());
    type(form->field("business_name"), name);
    form->save();
    app::loop::settle();
    EXPECT_EQ(app::shown_setup_form(*window), nullptr);
    const Record saved = window->shop_store()->get_settings();
    EXPECT_EQ(saved["business_name"], name);
    EXPECT_EQ(saved["business_address"], "");
    EXPECT_EQ(saved["business_phone"], "");
}

}  // namespace
}  // namespace varokan::restaurant
