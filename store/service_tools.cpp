// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
std::optional<std::string> DataStore::delete_sale(const Record&, bool) { throw std::logic_error("not built yet"); }
}
