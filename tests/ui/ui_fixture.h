// A fresh interpreter and root window for each window test, and helpers to drive it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::ui::testing {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Handles pending events and idle work (drawing, geometry).
    void settle();
    // Tk's own result of a command.
    std::string tk(const Words& words) { return Tk::get().call(words); }
    // Generates a mouse event at (x, y) inside `w` (its Tk path).
    void mouse(const std::string& path, const std::string& event, int x, int y);
    // Moves the pointer into and out of a widget.
    void enter(const std::string& path);
    void leave(const std::string& path);
    void click(const std::string& path, int x = 5, int y = 5);
    // Writes a PNG of the root window into the test output folder
    // (varokan::testing::screenshot_folder()) and returns its path.
    std::string screenshot(const std::string& name);
    // The RGB text "#rrggbb" of one pixel of `path` at (x, y), read from the screen.
    std::string pixel(const std::string& path, int x, int y);

    std::unique_ptr<RootWindow> root;
};

}  // namespace varokan::ui::testing
