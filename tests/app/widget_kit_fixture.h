// Fixtures of the tests of the shared widgets (popup menus, cards, touch scrolling...):
// `KitTest` builds the kits on a bare window with a fake look, `WidgetKitTest` on the main
// window where a test needs what only the window has; both give a row to put widgets in
// and helpers to drive it through Tk.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/look/line_icons.h"
#include "app/main_window.h"
#include "platform/screen_capture.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_look.h"
#include "tests/store/store_fixture.h"
#include "ui/frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::kit_testing {

// What both fixtures share: the window the widgets are in and the helpers.
template <class Window>
class KitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        set_data_dir(dir.path().string());
        apply_design("");
        ui::set_appearance_mode("light");
    }
    // Puts the window at the test's place with the row in it.
    void lay_out(Look& look) {
        window->geometry("900x600+0+0");
        row = window->template make<ui::Frame>(
            Record{{"fg_color", look._bg()}, {"corner_radius", 0}});
        row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
        loop::settle();
    }
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), expected_errors);
        before_window_ends();
        window.reset();
        ui::Tk::shutdown();
        ui::set_appearance_mode("light");
        apply_design("");
    }
    virtual void before_window_ends() {}

    // Runs the event loop for `ms` milliseconds (timers fire meanwhile), then idle work.
    void wait(int ms) { loop::wait(ms); }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    int tk_int(const ui::Words& words) { return std::atoi(tk(words).c_str()); }
    void press(const std::string& path, int x = 5, int y = 5) {
        tk({"event", "generate", path, "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1});
    }
    void release(const std::string& path, int x = 5, int y = 5) {
        tk({"event", "generate", path, "<ButtonRelease-1>", "-x", x, "-y", y, "-button", 1});
    }
    void click(const std::string& path, int x = 5, int y = 5) {
        press(path, x, y);
        release(path, x, y);
        loop::settle();
    }
    // Moves the real pointer to (x, y) of the screen, so that Tk sends the crossing events.
    void pointer_to(int x, int y) {
        tk({"event", "generate", ".", "<Motion>", "-warp", 1, "-x", x - window->root_x(), "-y",
            y - window->root_y()});
        wait(30);
    }
    // A PNG of the whole screen (popups included) in the test picture folder.
    std::string screenshot(const std::string& name) { return loop::screenshot(name, ""); }

    varokan::testing::TempDir dir;
    std::unique_ptr<Window> window;
    ui::Frame* row = nullptr;
    int64_t expected_errors = 0;
};

// The kits on a bare window: a fake look and the window's kits, drawing the line icons.
class KitTest : public KitFixture<ui::RootWindow> {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        window = std::make_unique<ui::RootWindow>();
        kits = std::make_unique<WindowKits>(
            *window, look, [this](const std::string& kind, const std::string& color, int size) {
                ui::ThemedImage& kept =
                    icons[kind + "\x1f" + color + "\x1f" + std::to_string(size)];
                if (!kept)
                    kept = ui::ThemedImage::from_pixels(
                        draw_nav_icon(kind, color, std::max(24, 2 * size)), size, size);
                return kept;
            });
        lay_out(look);
    }
    void before_window_ends() override {
        kits.reset();
        icons.clear();
    }

    varokan::testing::FakeLook look;
    std::map<std::string, ui::ThemedImage> icons;  // drawn once, kept as the window keeps its own
    std::unique_ptr<WindowKits> kits;
};

// The kits on the main window, with the window's own look and kits.
class WidgetKitTest : public KitFixture<MainWindow> {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        window = std::make_unique<MainWindow>();
        lay_out(window->look());
    }
};

}  // namespace varokan::app::kit_testing
