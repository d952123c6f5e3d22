// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Records DataStore::list_shifts(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Records DataStore::shifts() { throw std::logic_error("not built yet"); }
Record DataStore::open_shift_for(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::open_shift(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::add_cash_in(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Records DataStore::list_cash_in(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::close_shift(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::_row_to_shift(const Record&) { throw std::logic_error("not built yet"); }
}
