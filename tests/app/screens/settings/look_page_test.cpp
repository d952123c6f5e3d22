// The Look page of the settings window on the main window: its controls act at once and it
// has no save button; the colour design chooser stores, applies, audits and marks a design;
// the layout chooser writes one key of this computer's network file (keeping every other
// key), rebuilds the shell for a new admin layout and refuses a damaged file without
// touching it; the cart swatches and menus store their themes; a switch whose write is
// refused goes back; and pictures of the page in light and dark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/settings/look/look_page.h"
#include "app/screens/settings/settings_screen.h"
#include "store/errors.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using loop::settle;

// A window whose meta writes of the keys in `refused` fail, as a LAN till's would.
class LookWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    void _set_meta(const std::string& key, const Record& value) override {
        if (refused.count(key)) throw PermissionError("Bu ayarı yalnız server dəyişə bilər");
        MainWindow::_set_meta(key, value);
    }
    std::set<std::string> refused;
};

class LookPageTest : public testing::ShellFixture<LookWindow> {
  protected:
    explicit LookPageTest(std::string mode = "market") : ShellFixture("1400x1000", std::move(mode)) {}
    void SetUp() override {
        ShellFixture::SetUp();
        open_own_store();
        dialogs = &testing::install_fake_dialogs(*window);
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        window->_build_layout();
        settle();
    }
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
        ShellFixture::TearDown();
        apply_design("");
    }
    // The settings window shown on the Look page.
    LookPage& open_look() {
        window->_navigate("settings");
        settle();
        settings()._set_open("look");
        settle();
        return page();
    }
    SettingsScreen& settings() {
        auto* s = dynamic_cast<SettingsScreen*>(window->current_screen());
        EXPECT_NE(s, nullptr);
        return *s;
    }
    LookPage& page() {
        auto* p = dynamic_cast<LookPage*>(settings().page());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The live labels showing `text` in the window, in the order they were made.
    std::vector<ui::Label*> labels(const std::string& text) {
        std::vector<ui::Label*> out;
        std::function<void(ui::Widget*)> walk = [&](ui::Widget* w) {
            if (!w->exists()) return;  // a page left behind, waiting to be destroyed
            if (auto* l = dynamic_cast<ui::Label*>(w); l && text_of(l->cget("text")) == text) out.push_back(l);
            for (const auto& child : w->children()) walk(child.get());
        };
        if (window->content) walk(window->content);
        return out;
    }
    // A press of the left button on `w`; what it rebuilds may end `w`.
    void click(ui::Widget* w) {
        tk({"event", "generate", w->path(), "<ButtonPress-1>", "-x", "3", "-y", "3"});
        settle();
    }
    void click_label(const std::string& text, size_t index = 0) {
        auto found = labels(text);
        ASSERT_GT(found.size(), index) << text;
        click(found[index]);
    }
    Texts journal(const std::string& action) {
        Texts out;
        for (const Record& r : window->shop_store()->list_audit(nullptr, nullptr, nullptr, action))
            out.push_back(text_of(r["details"]));
        return out;
    }
    std::string meta(const std::string& key) { return text_of(window->shop_store()->get_meta(key, "?")); }
    std::filesystem::path config_file() { return dir.path() / "network.json"; }
    // Puts `text` in the network file, read afresh at the next use of the layouts.
    void write_config(const std::string& text) {
        std::ofstream(config_file()) << text;
        window->shell_choice()._lay_cache.reset();
    }
    std::string config_text() {
        std::ifstream in(config_file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Record config() { return Record::parse(config_text()); }
    // The tiles named by `names` (a label of each) lie wholly inside their cards.
    void expect_tiles_inside(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            ASSERT_FALSE(labels(name).empty()) << name;
            ui::Widget* tile = labels(name).front()->parent();
            ui::Widget* card = tile->parent()->parent();
            EXPECT_TRUE(tile->mapped()) << name;
            EXPECT_LE(tile->root_x() + tile->width(), card->root_x() + card->width()) << name;
        }
    }
    // A screenshot of the window once the page cover is gone; its path.
    std::string picture(const std::string& name, const std::string& path) {
        loop::run_for(400);
        return loop::screenshot(name, path);
    }
    testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(LookPageTest, ThePageActsAtOnceAndShowsEightLayoutPictures) {
    LookPage& p = open_look();
    EXPECT_EQ(settings().current(), "look");
    EXPECT_TRUE(settings().kit()->_set_savers.empty());
    EXPECT_EQ(labels("Dəyişikliklər dərhal tətbiq olunur").size(), 1u);
    EXPECT_TRUE(labels("✓  Yadda saxla").empty());
    ASSERT_EQ(p.layouts().images().size(), 8u);
    for (const ui::ThemedImage& img : p.layouts().images()) {
        EXPECT_FALSE(img.empty());
        EXPECT_EQ(img.width(), 156);
        EXPECT_EQ(img.height(), 96);
    }
    // Nothing stored yet: the classic tiles carry the mark, and the note names no system.
    EXPECT_EQ(labels("✓ Klassik").size(), 3u);  // the design and both layout rows
    EXPECT_TRUE(labels("Bütöv ekranda Windows-un pəncərə düymələri gizlənir — sol menyuda \"— Kiçilt\" düyməsi var.").empty());
    EXPECT_EQ(p.theme_seg->get(), "☀  Açıq");
    // The four design tiles do not fit in one row of the half-wide card: each can still be
    // reached, none is cut off at the card's edge.
    expect_tiles_inside({"✓ Klassik", "Okean", "Lavanda", "Səhra"});
    EXPECT_FALSE(picture("look_page_light", window->path()).empty());
    p.body->scroll_to(1.0);
    EXPECT_FALSE(picture("look_page_light_lower", window->path()).empty());

    p.theme("☀  Açıq");  // the appearance in force: nothing
    settle();
    EXPECT_EQ(meta("ui_theme"), "?");
    p.theme("🌙  Tünd");
    settle();
    EXPECT_EQ(ui::appearance_mode(), "dark");
    EXPECT_EQ(meta("ui_theme"), "dark");
    EXPECT_EQ(settings().current(), "look");  // rebuilt on the same page
    EXPECT_EQ(page().theme_seg->get(), "🌙  Tünd");
    EXPECT_EQ(page().layouts().images().size(), 8u);
    EXPECT_FALSE(picture("look_page_dark", window->path()).empty());

    // A narrow window: the layout tiles take two rows and stay within reach.
    window->geometry("1100x800");
    loop::run_for(300);
    expect_tiles_inside({"✓ Klassik", "Ödəniş sütunu", "Toxunma zolağı", "Böyük cəm",
                         "Üst menyu", "İkon zolağı", "Kafel ekran", "Səhra"});
    EXPECT_FALSE(picture("look_page_narrow", window->path()).empty());
}

TEST_F(LookPageTest, APickedDesignIsStoredAppliedAuditedAndMarkedOnce) {
    open_look();
    click_label("12.40", 1);  // the price on the second tile: "Okean"
    EXPECT_EQ(meta("ui_design"), "okean");
    EXPECT_EQ(COLOR_BG_LIGHT, "#F1F5FB");
    EXPECT_EQ(journal("Dizayn dəyişdi"), (Texts{"Okean"}));
    settle();
    EXPECT_EQ(settings().current(), "look");
    EXPECT_EQ(labels("✓ Okean").size(), 1u);
    EXPECT_FALSE(picture("look_page_okean", window->path()).empty());

    click_label("✓ Okean");  // the design in force: nothing stored, nothing audited
    EXPECT_EQ(journal("Dizayn dəyişdi").size(), 1u);

    click_label("Səhra");
    settle();
    EXPECT_EQ(meta("ui_design"), "sehra");
    EXPECT_EQ(COLOR_BRAND, "#C2410C");
    click_label("Klassik");
    settle();
    EXPECT_EQ(meta("ui_design"), "");
    EXPECT_EQ(COLOR_BG_LIGHT, "#f3f6f4");
    EXPECT_EQ(journal("Dizayn dəyişdi").size(), 3u);
    EXPECT_EQ(journal("Dizayn dəyişdi").front(), "Klassik");  // newest first
}

TEST_F(LookPageTest, ARefusedDesignWriteChangesNothingAndIsShown) {
    window->refused = {"ui_design"};
    open_look();
    click_label("Lavanda");
    settle();
    EXPECT_EQ(meta("ui_design"), "?");
    EXPECT_EQ(COLOR_BRAND, "#16a34a");
    EXPECT_TRUE(journal("Dizayn dəyişdi").empty());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("error|Dizayn|", 0), 0u) << dialogs->messages[0];
}

TEST_F(LookPageTest, ALayoutChoiceWritesItsKeyAndKeepsTheRestOfTheNetworkFile) {
    write_config(R"({"role": "client", "server_host": "192.168.1.5", "device_token": "t-9Q",
                     "pos_layout": "dock", "admin_layout": "zzz"})");
    open_look();
    EXPECT_EQ(labels("✓ Toxunma zolağı").size(), 1u);
    EXPECT_EQ(labels("✓ Klassik").size(), 2u);  // the design and the admin row (unknown key)
    ui::Widget* sidebar = window->sidebar;

    click_label("mallar · səbət · sağda böyük düymələr");  // the description of "Ödəniş sütunu"
    Record cfg = config();
    EXPECT_EQ(cfg["pos_layout"], "col");
    EXPECT_EQ(cfg["server_host"], "192.168.1.5");
    EXPECT_EQ(cfg["device_token"], "t-9Q");
    EXPECT_EQ(cfg["role"], "client");
    EXPECT_EQ(journal("Düzülüş dəyişdi"), (Texts{"Kassa: Ödəniş sütunu"}));
    settle();
    EXPECT_EQ(window->sidebar, sidebar);  // a till choice leaves the shell
    EXPECT_EQ(settings().current(), "look");
    EXPECT_EQ(labels("✓ Ödəniş sütunu").size(), 1u);

    click_label("Üst menyu");
    settle();
    EXPECT_EQ(config()["admin_layout"], "top");
    EXPECT_EQ(window->_shell, "top");
    EXPECT_EQ(settings().current(), "look");
    EXPECT_EQ(labels("✓ Üst menyu").size(), 1u);
    sidebar = window->sidebar;
    click_label("✓ Üst menyu");  // the same again: audited, the shell stays
    settle();
    EXPECT_EQ(window->sidebar, sidebar);
    EXPECT_EQ(journal("Düzülüş dəyişdi").size(), 3u);
    EXPECT_EQ(config()["device_token"], "t-9Q");
    EXPECT_FALSE(picture("look_page_top_menu", window->path()).empty());
}

TEST_F(LookPageTest, WithoutANetworkFileTheFirstChoiceMakesItWithThatKeyAlone) {
    open_look();
    click_label("Kafel ekran");
    settle();
    EXPECT_EQ(config(), (Record{{"admin_layout", "tiles"}}));
    EXPECT_EQ(window->_shell, "tiles");
}

TEST_F(LookPageTest, ADamagedNetworkFileIsRefusedAndLeftAsItWas) {
    const std::string damaged = "{\"role\": \"client\", \"device_token\": \"t-9Q\", ";
    write_config(damaged);
    open_look();
    dialogs->messages.clear();
    click_label("Böyük cəm");
    settle();
    EXPECT_EQ(config_text(), damaged);
    EXPECT_TRUE(journal("Düzülüş dəyişdi").empty());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("error|Düzülüş|", 0), 0u) << dialogs->messages[0];
    EXPECT_EQ(window->_shell, "");
    click_label("İkon zolağı");
    settle();
    EXPECT_EQ(config_text(), damaged);
    EXPECT_EQ(window->_shell, "");
}

TEST_F(LookPageTest, TheSwatchesAndMenusStoreTheCartAndRightHandThemes) {
    LookPage& p = open_look();
    EXPECT_EQ(p.cart_menu->get(), "Hazırkı");
    EXPECT_EQ(p.swatches().size(), 7u);
    loop::run_for(200);
    ui::Widget* card = p.swatch_row->parent();
    for (ui::Widget* sw : p.swatches())  // all seven within reach in the half-wide card
        EXPECT_LE(sw->root_x() + sw->width(), card->root_x() + card->width());
    click_label("10.67", 4);  // swatch "D"
    EXPECT_EQ(meta("cart_theme"), "D");
    EXPECT_EQ(p.cart_menu->get(), "D · Yumşaq yaşıl");
    EXPECT_EQ(window->look().cart_theme_key, std::optional<std::string>("D"));
    ASSERT_EQ(p.swatches().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        ui::Widget* sw = p.swatches()[i];
        EXPECT_EQ(sw->cget("border_width"), Record(i == 4 ? 2 : 1)) << i;
    }
    EXPECT_EQ(text_of(p.swatches()[4]->cget("border_color")), window->_accent());
    p.gt_pick("Hazırkı");
    EXPECT_EQ(meta("grid_theme"), "");  // stored empty, not left missing
    EXPECT_EQ(window->look().grid_theme_key, std::optional<std::string>(""));
    p.gt_pick("F · Dəniz firuzəyi");
    EXPECT_EQ(meta("grid_theme"), "F");
    EXPECT_EQ(text_of(p.swatches()[4]->cget("border_width")), "2");  // still the cart's
}

TEST_F(LookPageTest, SwitchesStoreTheirKeysAndARefusedOneGoesBack) {
    LookPage& p = open_look();
    p.dash_auto_switch->toggle();
    EXPECT_EQ(meta("dash_auto"), "1");
    p.dash_auto_switch->toggle();
    EXPECT_EQ(meta("dash_auto"), "");
    p.img_switch->toggle();
    EXPECT_EQ(meta("prod_images"), "1");
    EXPECT_EQ(window->till().till_state().pos_img_on, std::optional<bool>(true));
    p.img_switch->toggle();
    EXPECT_EQ(meta("prod_images"), "0");
    EXPECT_EQ(window->till().till_state().pos_img_on, std::optional<bool>(false));

    // Full screen follows the switch; a switch already matching the window does nothing.
    const bool full = window->_is_fullscreen();
    p.fs();
    EXPECT_EQ(meta("ui_fullscreen"), "?");
    p.fs_switch->toggle();
    settle();
    EXPECT_EQ(meta("ui_fullscreen"), full ? "0" : "1");
    // Back again once the window says it changed (a virtual display without a window
    // manager may never say so; the switch then matches the window and does nothing).
    if (run_until([&] { return window->_is_fullscreen() != full; }, 2000)) {
        p.fs_switch->toggle();
        settle();
        EXPECT_EQ(meta("ui_fullscreen"), full ? "1" : "0");
    }

    window->refused = {"dash_refresh_btn", "cart_theme"};
    p.dash_btn_switch->toggle();
    EXPECT_FALSE(p.dash_btn_switch->get());  // back where the store stands
    EXPECT_EQ(meta("dash_refresh_btn"), "?");
    p.ct_pick("B · İsti qrafit");
    EXPECT_EQ(p.cart_menu->get(), "Hazırkı");
    EXPECT_EQ(meta("cart_theme"), "?");
    EXPECT_EQ(dialogs->messages.size(), 2u);
}

class LookPageOtherMode : public LookPageTest {
  protected:
    LookPageOtherMode() : LookPageTest("aptek") {}
};

TEST_F(LookPageOtherMode, OutsideTheRetailShopModeThereIsNoDesignAndNoLayoutCard) {
    LookPage& p = open_look();
    EXPECT_TRUE(labels("Dizayn").empty());
    EXPECT_TRUE(labels("🧩  Kassa və Admin düzülüşü").empty());
    EXPECT_TRUE(p.layouts().images().empty());
    EXPECT_EQ(labels("🛒  Kassada səbətin rəngi").size(), 1u);
    EXPECT_EQ(labels("▦  İdarəetmə paneli").size(), 1u);
}

}  // namespace
}  // namespace varokan::app
