// The manual discount of a sale against the acting user's role limit (a stand-in until it is built: nothing is checked or written).
#include "store/data_store.h"
#include "store/sale_settlement.h"

namespace varokan {

void check_sale_discount(DataStore&, const Record&, const Record&) {}

}  // namespace varokan
