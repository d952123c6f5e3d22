// The cost summary strip under the ingredient table (a stand-in until its own work lands).
#include "restaurant/screens/costing/rs_costing_screen.h"

namespace varokan::restaurant {

void RsCostingScreen::_rc_summary() {}

}  // namespace varokan::restaurant
