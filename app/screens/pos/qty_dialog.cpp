// The quantity dialog of a cart line: a typed quantity, with fractions for weighed goods.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_qty_dialog(int) {}

}  // namespace varokan::app
