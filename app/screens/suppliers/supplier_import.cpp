// Stand-in until the import window is built.
#include "app/screens/suppliers/supplier_windows.h"

namespace varokan::app {

void _import_supplier_debts(AppContext&) {}

}  // namespace varokan::app
