// The management dashboard, the home page of the retail shell. Until its figures exist it
// stands in with the placeholder page of its view.
#pragma once

#include "app/screen.h"

namespace varokan::app {

class DashboardScreen : public Screen {
  public:
    using Screen::Screen;
    void build(ui::Widget* parent) override;
    // F5 on the dashboard builds it anew.
    void refresh() override { show_dashboard(true); }
    // Builds the dashboard into the page area; `force` builds it anew even when nothing
    // changed.
    void show_dashboard(bool force = false);

  private:
    ui::Widget* area_ = nullptr;  // the page area it was built into
};

}  // namespace varokan::app
