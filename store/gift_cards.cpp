// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::gift_get(const Record&) { throw std::logic_error("not built yet"); }
std::string DataStore::_gift_usable_error(const Record&) { throw std::logic_error("not built yet"); }
}
