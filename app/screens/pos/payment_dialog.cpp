// The payment dialog (a stand-in until it is built: it answers none, as a cancel does).
#include "app/screens/pos/payment_dialog.h"

namespace varokan::app {

std::optional<PaymentResult> run_payment_dialog(PaymentHost&, const PaymentRequest&) { return std::nullopt; }

}  // namespace varokan::app
