// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
bool DataStore::refund_sale(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::refund_shift_fallback(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::partial_return(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
std::optional<std::string> DataStore::admin_delete_sale(const std::string&) { throw std::logic_error("not built yet"); }
}
