// The common frame of the window tests: the store module, a temporary data folder and the
// window of the edition `mode` (the test's own window class); afterwards the window goes,
// the interpreter shuts down and the appearance is light again, so that the next test
// starts on a fresh one. `ShellFixture` adds what the tests of the shell share: the widget
// modules, the classic design, a window size and a signed-in administrator.
// The start screen's weather and rates fetch goes to a closed port of this computer, so that
// no window test reaches the network (a test that serves them sets its own addresses).
// `BareWindowFixture`: the same frame around a bare window and a fake look, for the tests
// of one widget kit without the main window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "app/look/colors.h"
#include "app/app_context.h"
#include "app/module_setup.h"
#include "app/screens/home/home_parts.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_look.h"
#include "tests/store/store_fixture.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::testing {

template <class Window>
class WindowFixture : public ::testing::Test {
  protected:
    // `at_set_up` false: the test makes the window itself (make_window) when it needs it.
    explicit WindowFixture(std::string mode = "market", bool at_set_up = true)
        : mode_(std::move(mode)), at_set_up_(at_set_up) {}
    void SetUp() override {
        init_store_module(true);
        set_data_dir(dir.path().string());
        keep_home_fetch_local();
        before_window();
        if (at_set_up_) make_window(mode_);
    }
    void TearDown() override {
        window.reset();
        app::reset_home_parts();
        ui::Tk::shutdown();
        ui::set_appearance_mode("light");
    }
    static void keep_home_fetch_local() {
        app::home_parts().info_load = [real = app::home_parts().info_load](app::AppContext& ctx,
                                                                           ui::Widget* holder) {
            for (const char* key : {"weather_url", "fx_rates_url"})
                if (text_of(ctx._get_meta(key, "")).empty()) ctx._set_meta(key, "https://127.0.0.1:9");
            real(ctx, holder);
        };
    }
    // What must stand before the window is made (widget modules, a design); nothing here.
    virtual void before_window() {}
    // A fresh window of `mode` in place of the one there is.
    void make_window(const std::string& mode) {
        window.reset();
        window = std::make_unique<Window>(mode);
    }
    // The window's store opened on this computer's own database.
    void open_own_store() { window->replace_store(window->open_local_store(mode_)); }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // The widget of the main window the keyboard goes to: the last focus asked for within
    // it. Asked rather than read from the X server, whose focus events can come late on a
    // loaded machine.
    std::string focus_asked() { return tk({"focus", "-lastfor", window->path()}); }
    // Runs the event loop until `done` holds or `ms` milliseconds have passed, resting
    // `rest_ms` between passes; `done` then.
    bool run_until(const std::function<bool()>& done, int ms = 3000, int rest_ms = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            ui::Tk::get().update();
            if (rest_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rest_ms));
        }
        return done();
    }
    TempDir dir;
    std::unique_ptr<Window> window;

  private:
    std::string mode_;
    bool at_set_up_;
};

template <class Window>
class ShellFixture : public WindowFixture<Window> {
  protected:
    explicit ShellFixture(std::string geometry, std::string mode = "market")
        : WindowFixture<Window>(std::move(mode)), geometry_(std::move(geometry)) {}
    void SetUp() override {
        WindowFixture<Window>::SetUp();
        this->window->geometry(geometry_);
        this->window->set_signed_in_user(
            Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        app::loop::settle();
    }
    void before_window() override {
        app::module_setup();
        app::apply_design("");
    }

  private:
    std::string geometry_;
};

// A bare window in the classic design and the light appearance; afterwards the kit's own
// objects go first (before_window_ends), then the window, and no callback may have failed.
class BareWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        set_data_dir(dir.path().string());
        app::apply_design("");
        ui::set_appearance_mode("light");
        window = std::make_unique<ui::RootWindow>();
    }
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
        before_window_ends();
        window.reset();
        ui::Tk::shutdown();
        ui::set_appearance_mode("light");
        app::apply_design("");
    }
    virtual void before_window_ends() {}

    TempDir dir;
    FakeLook look;
    std::unique_ptr<ui::RootWindow> window;
};

// Sets one field of the signed-in user's record of `window`, as a test that changes the
// role or the rights of the user it signed in.
template <class W>
void set_user_field(W& window, const std::string& key, const Record& value) {
    Record user = window.signed_in_user();
    user[key] = value;
    window.set_signed_in_user(std::move(user));
}

}  // namespace varokan::testing
