// The owner's panel tab "Panel" of the branches window.
#pragma once

namespace varokan::ui {
class Frame;
}

namespace varokan::app {

class BranchesWindow;

// Builds the panel into `body` of window `w` and loads the common report.
void build_panel_tab(BranchesWindow& w, ui::Frame* body);

}  // namespace varokan::app
