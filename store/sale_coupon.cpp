// The coupon a sale uses, closed with the sale (a stand-in until it is built: nothing is checked or written).
#include "store/data_store.h"
#include "store/sale_settlement.h"

namespace varokan {

void use_sale_coupon(DataStore&, const Record&, const Record&) {}

}  // namespace varokan
