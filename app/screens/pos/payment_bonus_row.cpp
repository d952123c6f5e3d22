// The payment dialog's bonus row and customer pickers (stand-ins until they are built).
#include "app/screens/pos/payment_bonus_row.h"

namespace varokan::app {

PaymentBonusRow::PaymentBonusRow(PaymentHost& host, PaymentDialogPort& dialog, const BonusContext& ctx,
                                 double& bon)
    : host_(host), dialog_(dialog), ctx_(ctx), bon_(bon) {}

void PaymentBonusRow::build(ui::Frame*) {}
void PaymentBonusRow::brefresh() {}
void PaymentBonusRow::bset(double) {}
void PaymentBonusRow::bapply() {}
void PaymentBonusRow::bpick() {}

void pick_credit_customer(PaymentHost&, PaymentDialogPort&) {}
void payment_customer_picked(PaymentHost&, PaymentDialogPort&, const Record&, PaymentBonusRow*) {}

}  // namespace varokan::app
