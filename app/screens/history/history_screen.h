// The sales history: past sales and their refunds by period, payment, status and search.
#pragma once

#include "app/screen.h"

namespace varokan::app {

class HistoryScreen : public Screen {
  public:
    using Screen::Screen;
    void build(ui::Widget* parent) override;
};

}  // namespace varokan::app
