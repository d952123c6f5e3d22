// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
Record DataStore::_split_legacy_db() { throw std::logic_error("not built yet"); }
Record DataStore::_import_json(const std::string&) { throw std::logic_error("not built yet"); }
}