// The tile of `MainWindow::_click_tile`: a rounded frame that runs its function on a left press
// and shows its hover fill while the pointer is over it or over anything bound to it.
#pragma once

#include <string>

#include "app/main_window.h"
#include "ui/frame.h"

namespace varokan::app {

class MainWindow::ClickTile : public ui::Frame {
  public:
    ClickTile(ui::Widget* parent, const Record& options, ui::Callback fn, std::string fg,
              std::string hover);
    // Makes `w` (a label or icon on the tile) take the tile's click and hover too: its
    // press runs the tile's function, entering it shows the hover fill, leaving it the
    // normal one. Added to its other bindings; its children and cursor are left alone, and
    // binding the same widget twice runs the function twice per press.
    void _vr_bind(ui::Widget* w);

  private:
    ui::Callback fn_;
    std::string fg_, hover_;
};

}  // namespace varokan::app
