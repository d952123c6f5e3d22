// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::create_winback_coupon(const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::winback_mark_sent(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::winback_sent_map(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::lapsed_customers(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::winback_stats(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::came_back(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::customer_stats(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::customer_sales(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::_wb_sent(const std::string&) { throw std::logic_error("not built yet"); }
Records DataStore::_visit_rows() { throw std::logic_error("not built yet"); }
}
