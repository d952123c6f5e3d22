// Stand-in until the deletion is built.
#include "app/screens/suppliers/supplier_windows.h"

namespace varokan::app {

void _supplier_delete(AppContext&, const Record&, const std::string&) {}

}  // namespace varokan::app
