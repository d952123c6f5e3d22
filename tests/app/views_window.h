// The main window of screen tests, whose open views are the test's own list `allowed`.
#pragma once

#include <string>
#include <vector>

#include "app/main_window.h"

namespace varokan::testing {

class ViewsWindow : public app::MainWindow {
  public:
    explicit ViewsWindow(const std::string& mode) : MainWindow(mode) {}
    std::vector<std::string> _allowed_views() const override { return allowed; }
    Texts allowed;
};

}  // namespace varokan::testing
