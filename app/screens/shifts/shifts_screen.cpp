#include "app/screens/shifts/shifts_screen.h"

#include "app/screens/placeholder/placeholder_screen.h"

namespace varokan::app {

void ShiftsScreen::build(ui::Widget* parent) { PlaceholderScreen(ctx_, "shifts").build(parent); }

}  // namespace varokan::app
