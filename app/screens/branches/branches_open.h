// Opening the branches window from the main window, with the window's branch runner for its
// syncs and cloud copies.
#pragma once

#include <string>

namespace varokan::app {

class AppContext;
class MainWindow;
struct BranchesContext;

// The branches window's context of the main window `w`: its store, look, dialogs and tables,
// and the branch runner's syncs, transfer lists and cloud copies on a LAN server.
BranchesContext branches_context_of(MainWindow& w);
// The branches window on `tab` (see BranchesWindow::open); an empty tab opens the first.
void open_branches_window(MainWindow& w, const std::string& tab);
// The same from a screen's context (nothing where the context is no main window).
void open_branches_window(AppContext& ctx, const std::string& tab);

}  // namespace varokan::app
