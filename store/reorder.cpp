// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
Record DataStore::reorder_list() { throw std::logic_error("not built yet"); }
}