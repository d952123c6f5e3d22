// The common frames of the window tests. `WindowFixture`: the store module, a temporary
// data folder and the window of the edition `mode` (the test's own window class);
// afterwards the window goes and the interpreter shuts down, so that the next test starts
// on a fresh one. `BareWindowFixture`: the same frame around a bare window and a fake
// look, for the tests of one widget kit without the main window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/colors.h"
#include "store/editions.h"
#include "tests/app/fake_look.h"
#include "tests/store/store_fixture.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::testing {

template <class Window>
class WindowFixture : public ::testing::Test {
  protected:
    explicit WindowFixture(std::string mode = "market") : mode_(std::move(mode)) {}
    void SetUp() override {
        init_store_module(true);
        set_data_dir(dir.path().string());
        window = std::make_unique<Window>(mode_);
    }
    void TearDown() override {
        window.reset();
        ui::Tk::shutdown();
    }
    TempDir dir;
    std::unique_ptr<Window> window;

  private:
    std::string mode_;
};

// A window test whose tests make the window themselves (each with its own mode or
// edition); afterwards the window goes and the interpreter shuts down.
template <class Window>
class MadeWindowFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        window.reset();
        ui::Tk::shutdown();
    }
    std::unique_ptr<Window> window;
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

}  // namespace varokan::testing
