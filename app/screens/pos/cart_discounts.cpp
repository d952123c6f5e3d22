// The line and cart discounts of the sale on the till, and the role limit of the sale
// (stand-ins until they are built).
#include "app/colors.h"
#include "app/screens/pos/sale_till.h"
#include "store/pricing.h"

namespace varokan::app {

void SaleTill::_open_cart_discount() {
    if (!cart().is_array() || cart().empty()) {
        _flash("Səbət boşdur", COLOR_AMBER);
        return;
    }
}

void SaleTill::_open_line_discount(const std::string& pid) { (void)pid; }

std::optional<std::string> SaleTill::_discount_limit_error() {
    return discount_limit_error(ctx_._role(), cart_totals(cart(), cart_discount(), cart_bonus));
}

}  // namespace varokan::app
