// Stand-in until the suppliers screen is built.
#include "app/screens/suppliers/supplier_windows.h"

namespace varokan::app {

void _suppliers_refresh(AppContext&, bool) {}

}  // namespace varokan::app
