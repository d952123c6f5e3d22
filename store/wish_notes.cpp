// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::wish_add(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::wish_list() { throw std::logic_error("not built yet"); }
Record DataStore::wish_count() { throw std::logic_error("not built yet"); }
Record DataStore::wish_delete(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::notes_list() { throw std::logic_error("not built yet"); }
Record DataStore::note_save(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::note_delete(const Record&) { throw std::logic_error("not built yet"); }
}
