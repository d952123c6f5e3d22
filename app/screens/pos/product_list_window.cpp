// The product list window (F1): every product searchable in one list, added to the cart
// from there, open beside the sale screen.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

KeyAnswer SaleTill::_pos_products_dialog() { return ui::Flow::Break; }

}  // namespace varokan::app
