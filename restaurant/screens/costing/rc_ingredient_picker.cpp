// The picker window of several ingredients (a stand-in until its own work lands).
#include "restaurant/screens/costing/rs_costing_screen.h"

namespace varokan::restaurant {

void RsCostingScreen::_rc_pick() {}

}  // namespace varokan::restaurant
