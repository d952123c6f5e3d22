// Opening the branches window from the main window, with the window's branch runner for its
// syncs and cloud copies.
#pragma once

#include <string>

namespace varokan::app {

class MainWindow;

// The branches window on `tab` (see BranchesWindow::open).
void open_branches_window(MainWindow& w, const std::string& tab);

}  // namespace varokan::app
