// The seller of the sale (the menu of the shop's sellers and the widgets that show the
// chosen one) and the cashiers' race line of the till.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_pos_seller_pick(ui::Widget*, bool) {}

void SaleTill::_pos_seller_sync() {}

std::optional<std::pair<std::string, std::string>> SaleTill::_race_pos_text() { return std::nullopt; }

void SaleTill::_race_pos_refresh() {}

void SaleTill::_race_popup() {}

}  // namespace varokan::app
