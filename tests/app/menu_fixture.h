// A main window with the side menu or the icon rail built, for the menu tests: the rights,
// the maker's panel, remote help, the backup and the popup menu are recorded instead of
// opened, the messages by the fake dialogs; the store is a real one in a temporary data
// folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "platform/screen_capture.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app::menu_test {

// One popup menu as it would have opened.
struct Popup {
    ui::Widget* anchor;
    size_t items;
    int width;
    Texts texts;  // "" for a separator line
};

// Popup menus that record what they were asked to open and open nothing.
class RecordedPopups final : public PopupMenus {
  public:
    RecordedPopups(ui::Widget& owner, Look& look, std::vector<Popup>& out)
        : PopupMenus(owner, look, {}), out_(out) {}
    ui::Toplevel* _popup_menu(ui::Widget* anchor,
                              const std::vector<std::optional<PopupItem>>& items,
                              int width) override {
        Texts texts;
        for (const auto& item : items) texts.push_back(item ? item->text : "");
        out_.push_back({anchor, items.size(), width, texts});
        return nullptr;
    }

  private:
    std::vector<Popup>& out_;
};

// A maker's panel that counts its openings, notes the blink steps asked of it and owes
// what the test says.
class RecordedMakerPanel final : public MakerPanel {
  public:
    void _vr_panel(const std::optional<std::string>&) override { ++panels; }
    void _vr_blink(int phase) override { blinks.push_back(phase); }
    Record _vr_debt_shown() override { return debt; }
    Record debt;
    std::vector<int> blinks;
    int panels = 0;
};

class MenuWindow : public MainWindow {
  public:
    explicit MenuWindow(const std::string& mode = "market") : MainWindow(mode) {
        kits().set_popups(std::make_unique<RecordedPopups>(*this, look(), popups));
        auto panel = std::make_unique<RecordedMakerPanel>();
        maker = panel.get();
        set_maker_panel(std::move(panel));
    }
    std::vector<std::string> _allowed_views() const override { return allowed; }
    void _remote_help(ui::Widget* = nullptr) override { ++remote_helps; }
    void _manual_backup() override { ++backups; }
    void show_login_panel() override { ++login_panels; }
    // The window system of the tests keeps no full screen: the test says what it is.
    bool _is_fullscreen() override { return full_screen.value_or(MainWindow::_is_fullscreen()); }
    std::optional<bool> full_screen;
    void _change_own_password(bool forced) override { password_changes.push_back(forced); }
    std::vector<bool> password_changes;
    Texts allowed;
    RecordedMakerPanel* maker = nullptr;  // owned by the window
    std::vector<Popup> popups;
    int remote_helps = 0, backups = 0, login_panels = 0;
};

inline Texts admin_views() { return role_default_views(ROLE_VIEWS(), "Admin"); }

// Messages go to the fake dialogs, "info|title|message" and "warning|title|message".
class MenuTest : public varokan::testing::ShellFixture<MenuWindow> {
  protected:
    MenuTest() : ShellFixture("1280x800") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"},
                                         {"role", "Admin"},
                                         {"role_name", "Admin"},
                                         {"full_name", "Aysel Quliyeva"}});
        window->allowed = admin_views();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        loop::settle();
    }
    // Builds the shell `key` ("" side menu, "rail") from scratch.
    void shell(const std::string& key) {
        std::ofstream(dir.path() / "network.json") << Record{{"admin_layout", key}}.dump();
        window->shell_choice()._lay_cache.reset();
        window->_rebuild_shell();
        loop::settle();
    }
    int winfo(const char* what, const ui::Widget* w) {
        return std::stoi(tk({"winfo", what, w->path()}));
    }
    // Every widget under `w` of kind T, in building order.
    template <class T>
    std::vector<T*> all(ui::Widget* w) {
        return varokan::testing::widgets_under<T>(w);
    }
    template <class T>
    std::vector<std::string> texts(ui::Widget* w) {
        std::vector<std::string> out;
        for (T* t : all<T>(w)) out.push_back(t->cget("text").template get<std::string>());
        return out;
    }
    ui::Button* button(const std::string& text) {
        for (ui::Button* b : all<ui::Button>(window->sidebar))
            if (b->cget("text") == text) return b;
        return nullptr;
    }
    // The scrolling list of the menu built last.
    ui::ScrollableFrame* menu_list() {
        for (const auto& child : window->sidebar->children())
            if (auto* list = dynamic_cast<ui::ScrollableFrame*>(child.get())) return list;
        return nullptr;
    }
    // Asserts that exactly the button of `view` (none for "") carries the highlight.
    void expect_marked(const std::string& view) {
        const std::string lit = window->_tint(window->_accent(), 0.16);
        for (const auto& [v, b] : window->nav_buttons) {
            const bool current = v == view;
            EXPECT_EQ(b->cget("fg_color"), current ? Record(lit) : Record("transparent"))
                << view << " " << v;
            const auto& [plain, accent] = window->_nav_imgs.at(v);
            const ui::ThemedImage& img = current ? accent : plain;
            if (img) {
                EXPECT_EQ(b->cget("image"), img.option_for(*b)) << view << " " << v;
            }
        }
    }
    // A PNG of the main window in the screenshot folder.
    std::string picture(const std::string& name) { return loop::screenshot(name); }
    // Forgets every menu icon of `kind_prefix` ("nav" or "ico") in favour of no picture,
    // as on a computer where icons cannot be drawn.
    void no_pictures(const std::string& kind_prefix, int size = 0) {
        for (const auto& section : window->_nav_items())
            for (const auto& e : section.entries)
                for (const std::string& color : {window->_muted(), window->_accent()}) {
                    std::string key = kind_prefix + "\x1f" + e.view + "\x1f" + color;
                    if (size) key += "\x1f" + std::to_string(size);
                    window->icons()._nav_icon_cache[key] = ui::ThemedImage();
                }
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

}  // namespace varokan::app::menu_test
