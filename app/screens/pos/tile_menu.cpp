// The right-click menu of a product tile: starring it and arranging the quick-pick order.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_tile_menu(const ui::Event&, const std::string&) {}

}  // namespace varokan::app
