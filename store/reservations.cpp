// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::reserve_create(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::reservations(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::reserved_map() { throw std::logic_error("not built yet"); }
Record DataStore::reserve_close(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
}
