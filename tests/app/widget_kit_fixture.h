// A main window with a row to put widgets in, for the tests of the shared widgets (popup
// menus, cards, touch scrolling), with helpers to drive it through Tk.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/colors.h"
#include "app/main_window.h"
#include "platform/screen_capture.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/store/store_fixture.h"
#include "ui/frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app::testing {

class WidgetKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_data_dir(dir.path().string());
        apply_design("");
        ui::set_appearance_mode("light");
        window = std::make_unique<MainWindow>();
        window->geometry("900x600+0+0");
        row = window->make<ui::Frame>(Record{{"fg_color", window->_bg()}, {"corner_radius", 0}});
        row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
        loop::settle();
    }
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), expected_errors);
        window.reset();
        ui::Tk::shutdown();
        ui::set_appearance_mode("light");
        apply_design("");
    }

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
    std::unique_ptr<MainWindow> window;
    ui::Frame* row = nullptr;
    int64_t expected_errors = 0;
};

}  // namespace varokan::app::testing
