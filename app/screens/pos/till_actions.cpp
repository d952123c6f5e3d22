// Till operations the key strip offers that open windows of their own: cash put into the
// drawer, a customer's request for goods the shop lacks, and the reservations.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

ui::Flow SaleTill::_pos_cash_in() { return ui::Flow::Break; }

ui::Flow SaleTill::_wish_add_dialog() { return ui::Flow::Break; }

bool SaleTill::_res_on() { return false; }

void SaleTill::_reserve_panel() {}

}  // namespace varokan::app
