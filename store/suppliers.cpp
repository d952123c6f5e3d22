// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
Record DataStore::get_supplier(const Record&) { throw std::logic_error("not built yet"); }
}