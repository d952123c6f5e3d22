// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
std::string DataStore::parse_expiry(const Record&) { throw std::logic_error("not built yet"); }
Records DataStore::expiring_products(const Record&) { throw std::logic_error("not built yet"); }
}