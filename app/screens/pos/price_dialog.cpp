// The price dialog of a cart line, where the shop lets the price be changed at the till.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_price_dialog(int) {}

}  // namespace varokan::app
