// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
// Each call to these customer operations ends in std::logic_error before an argument is looked at
// or the database is touched, so none returns a value or changes stored data. The exception
// derives from std::exception: a caller that catches that type can carry on, while elsewhere it
// travels up the stack.
Record DataStore::find_customers(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::bonus_holders(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::local_phone(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::add_customer(const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::customer_last_prices(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::wholesale_price_for(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::set_customer_opening_debt(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::list_customers(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::update_customer(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::set_customer_credit_limit(const Record&, const Record&) { throw std::logic_error("not built yet"); }
// dashboard_extra calls this inside a try block of its own, so the throw is logged there,
// cust_debt, debtors and over_limit stay null, and the safe is still read.
Record DataStore::debtors() { throw std::logic_error("not built yet"); }
Record DataStore::set_customer_bonus(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::deactivate_customer(const Record&) { throw std::logic_error("not built yet"); }
std::string DataStore::_norm_phone(const Record&) { throw std::logic_error("not built yet"); }
}
