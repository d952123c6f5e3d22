// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::add_customer_payment(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::delete_customer_payment(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::customer_ledger(const Record&) { throw std::logic_error("not built yet"); }
}
