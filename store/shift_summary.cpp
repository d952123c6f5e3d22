// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::shift_summary(const Record&) { throw std::logic_error("not built yet"); }
}
