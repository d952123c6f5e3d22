// A bare window with an empty settings page (a two-column grid on the page colour), a fake
// look, dialogs that the test answers and the page's kit, for the tests of the
// settings-card kit, the code rows and the statistic tiles.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "platform/screen_capture.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_look.h"
#include "ui/frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::kit_testing {

class SettingsPage : public ::testing::Test {
  protected:
    void SetUp() override { open_window("light"); }
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
        page.reset();
        window.reset();
        ui::Tk::shutdown();
        ui::set_appearance_mode("light");
        apply_design("");
    }
    // A fresh window in the appearance `mode` with an empty page.
    void open_window(const std::string& mode) {
        if (window) {
            EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
            page.reset();
            window.reset();
            ui::Tk::shutdown();
        }
        apply_design("");
        ui::set_appearance_mode(mode);
        window = std::make_unique<ui::RootWindow>();
        fake_dialogs = varokan::testing::FakeDialogs{};  // questions answered by the test
        page = std::make_unique<SettingsPageKit>(*window, look, fake_dialogs);
        window->geometry("1000x700+0+0");
        window->configure(Record{{"fg_color", look._bg()}});
        body = window->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 24}, {"pady", 24}});
        body->columnconfigure(0, Record{{"weight", 1}, {"uniform", "c"}});
        body->columnconfigure(1, Record{{"weight", 1}, {"uniform", "c"}});
        loop::settle();
    }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    std::string text_of_widget(ui::Widget* w) { return text_of(w->cget("text")); }
    // A PNG of the window in the screenshot folder (testing::screenshot_folder).
    std::string screenshot(const std::string& name) {
        loop::run_for(150);
        return loop::screenshot(name);
    }
    // A left click released over `w`, as the themed buttons and switches take it.
    void click(ui::Widget* w) {
        const std::string path = w->path();
        tk({"event", "generate", path, "<Enter>", "-x", 5, "-y", 5});
        tk({"event", "generate", path, "<ButtonPress-1>", "-x", 5, "-y", 5});
        tk({"event", "generate", path, "<ButtonRelease-1>", "-x", 5, "-y", 5});
        loop::settle();
    }
    // Only the press, for a press whose action ends the widget pressed.
    void press(ui::Widget* w) {
        tk({"event", "generate", w->path(), "<ButtonPress-1>", "-x", 5, "-y", 5});
        loop::settle();
    }

    varokan::testing::FakeLook look;
    varokan::testing::FakeDialogs fake_dialogs;
    varokan::testing::FakeDialogs* dialogs = &fake_dialogs;
    std::unique_ptr<ui::RootWindow> window;
    std::unique_ptr<SettingsPageKit> page;  // the page's kit: cards, rows, savers and save
    ui::Frame* body = nullptr;
};

}  // namespace varokan::app::kit_testing
