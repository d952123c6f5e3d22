// The card and row kinds of the settings pages, and the liveness test the kit uses for
// widgets it holds on to (a description to re-wrap, the section's status line).
#pragma once

#include <string>

#include "app/main_window.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

class MainWindow::SettingsCard : public ui::Frame {
  public:
    using ui::Frame::Frame;
    // Rows added so far by _s_row; a page that packs content of its own into the card may
    // set it, to decide whether the next row gets a separator line.
    int _vr_rows = 0;
};

class MainWindow::SettingsRow : public ui::Frame {
  public:
    using ui::Frame::Frame;
    // The second line under the row's title, or null; pages change its text or colour to
    // show a new state.
    ui::Label* _vr_sub = nullptr;
};

// `widget` when it is still `root` or a widget inside it under the Tk path `path`, else
// null. A pointer alone cannot tell: a later widget may be made at the same address.
ui::Widget* live_within(ui::Widget* root, const ui::Widget* widget, const std::string& path);

}  // namespace varokan::app
