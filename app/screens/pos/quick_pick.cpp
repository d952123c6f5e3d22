// The quick-pick list: goods starred for the quick-pick chip, in an order kept for the
// whole shop.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

std::vector<std::string> SaleTill::_quick_order() { return {}; }

std::vector<std::string> SaleTill::_quick_ids() { return {}; }

void SaleTill::_quick_move(const std::string&, const std::string&) {}

void SaleTill::_pos_toggle_quick(const std::string&) {}

}  // namespace varokan::app
