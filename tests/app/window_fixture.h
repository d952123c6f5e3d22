// The common frame of the window tests: the store module, a temporary data folder and the
// window of the edition `mode` (the test's own window class); afterwards the window goes
// and the interpreter shuts down, so that the next test starts on a fresh one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/editions.h"
#include "tests/store/store_fixture.h"
#include "ui/tcl.h"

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

}  // namespace varokan::testing
