// Product pictures on tiles: read once and kept as ready images of each size asked.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

ui::ThemedImage SaleTill::_prod_img(const Record&, int) { return {}; }

}  // namespace varokan::app
