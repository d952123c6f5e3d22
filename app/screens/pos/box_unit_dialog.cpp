// The box-unit dialog of a cart line: pieces or boxes, and how many.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_box_unit_dialog(int) {}

}  // namespace varokan::app
