// The LAN dispatch entries of the product catalogue operations.
#include "store/catalogue_operations.h"
#include "store/dispatch_table.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_catalogue_operations, VAROKAN_CATALOGUE_OPERATIONS)

}  // namespace varokan::ops
