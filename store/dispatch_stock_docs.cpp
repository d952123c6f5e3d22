// The LAN dispatch entries of the stock document operations.
#include "store/dispatch_table.h"
#include "store/stock_doc_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_stock_doc_operations, VAROKAN_STOCK_DOC_OPERATIONS)

}  // namespace varokan::ops
