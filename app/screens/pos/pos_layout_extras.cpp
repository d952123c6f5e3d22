// The extras of the new layouts: the operation tiles and the big pay button of the payment
// column ('col'), the touch strip of tiles ('dock') and the big total with its rail of
// tiles ('big').
#include "app/screens/pos/sale_till.h"
#include "ui/frame.h"

namespace varokan::app {

void SaleTill::_pos_layout_extras(ui::Frame*, const std::string&, const std::vector<PosKey>&,
                                  const PosGrid&) {}

}  // namespace varokan::app
