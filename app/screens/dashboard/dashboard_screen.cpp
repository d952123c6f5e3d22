#include "app/screens/dashboard/dashboard_screen.h"

#include "app/screens/placeholder/placeholder_screen.h"

namespace varokan::app {

void DashboardScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_dashboard(false);
}

void DashboardScreen::show_dashboard(bool) {
    ctx_._clear_content();
    PlaceholderScreen(ctx_, "dashboard").build(area_);
}

}  // namespace varokan::app
