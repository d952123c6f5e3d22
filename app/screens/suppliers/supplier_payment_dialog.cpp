// Stand-in until the payment dialog is built.
#include "app/screens/suppliers/supplier_windows.h"

namespace varokan::app {

void _supplier_payment_dialog(AppContext&, const Record&) {}

}  // namespace varokan::app
