// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
// Each gift card operation here throws std::logic_error as its whole body, so a call reads no
// argument, changes nothing in the store and gives back no Record. The parameters stay unnamed
// because no body uses them. A caller that has to keep running must catch the exception, as
// std::logic_error or as its base std::exception.
Record DataStore::gift_norm(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_looks(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_expiry_months() { throw std::logic_error("not built yet"); }
Record DataStore::gift_create(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_sell(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_unsell(const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_void(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_list(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_moves(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::gift_stats() { throw std::logic_error("not built yet"); }
}
