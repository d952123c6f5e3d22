// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::get_sale(const Record&) { throw std::logic_error("not built yet"); }
Records DataStore::query_sales(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::sales_stats(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Records DataStore::completed_sales(const Record&, const Record&) { throw std::logic_error("not built yet"); }
std::pair<std::string, Params> DataStore::_sales_where(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Records DataStore::_rows_to_sales(const Records&) { throw std::logic_error("not built yet"); }
Records DataStore::sales() { throw std::logic_error("not built yet"); }
}
