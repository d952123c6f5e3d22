// Stand-in until the payments window is built.
#include "app/screens/suppliers/supplier_windows.h"

namespace varokan::app {

void _supplier_payments_window(AppContext&, const Record&) {}

}  // namespace varokan::app
