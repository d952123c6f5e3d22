// The reservations whose deposit a sale spends, closed with the sale (a stand-in until it is built: nothing is checked or written).
#include "store/data_store.h"
#include "store/sale_settlement.h"

namespace varokan {

void close_sale_reservations(DataStore&, const Record&, const Record&) {}

}  // namespace varokan
