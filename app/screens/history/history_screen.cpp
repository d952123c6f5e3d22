#include "app/screens/history/history_screen.h"

#include "app/screens/placeholder/placeholder_screen.h"

namespace varokan::app {

void HistoryScreen::build(ui::Widget* parent) { PlaceholderScreen(ctx_, "history").build(parent); }

}  // namespace varokan::app
