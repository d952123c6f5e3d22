// F9 at the till: the goods in the cart taken back without a receipt.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_return_cart() {}

}  // namespace varokan::app
