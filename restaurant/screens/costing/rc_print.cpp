// The open recipe as an A4 technological card (a stand-in until its own work lands).
#include "restaurant/screens/costing/rs_costing_screen.h"

namespace varokan::restaurant {

void RsCostingScreen::_rc_print() {}

}  // namespace varokan::restaurant
