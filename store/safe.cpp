// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::safe_balance(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::safe_add(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::safe_from_shift(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::safe_delete(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::safe_report(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::shifts_not_in_safe(const Record&) { throw std::logic_error("not built yet"); }
std::string DataStore::_safe_check_out(double) { throw std::logic_error("not built yet"); }
Record DataStore::_safe_insert(const std::string&, double, const std::string&, const std::string&, const std::string&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
}
