// The shifts screen: the open shift's figures, opening and closing, and the closed shifts.
#pragma once

#include "app/screen.h"

namespace varokan::app {

class ShiftsScreen : public Screen {
  public:
    using Screen::Screen;
    void build(ui::Widget* parent) override;
};

}  // namespace varokan::app
