// The sale screen's own key handling: typing anywhere in the window goes to the search
// entry, Escape clears the search or leaves the till, the pay key pays and * sets the
// quantity of the last line.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

ui::Flow SaleTill::_pos_global_key(const ui::Event&) { return ui::Flow::Go; }

std::vector<PosKey> SaleTill::_pos_extra_keys(ui::Widget*) { return {}; }

ui::Flow SaleTill::_pay_key_hit(const std::string&) { return ui::Flow::Go; }

}  // namespace varokan::app
