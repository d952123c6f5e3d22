// The payment dialog over this till (a stand-in until it is built: it answers none).
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

std::optional<PaymentResult> SaleTill::_pay_dialog(const PaymentRequest&) { return std::nullopt; }

}  // namespace varokan::app
