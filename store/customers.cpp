// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::get_customer(const Record&) { throw std::logic_error("not built yet"); }
double DataStore::customer_debt(const Record&) { throw std::logic_error("not built yet"); }
}
