// The price check window (F3): a code or a name shows its product's price and stock
// without going into the cart.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

// Until the price check window comes the key does nothing.
void SaleTill::_price_check() {}

}  // namespace varokan::app
