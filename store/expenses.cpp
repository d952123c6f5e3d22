// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::add_expense(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, bool) { throw std::logic_error("not built yet"); }
Records DataStore::list_expenses(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::get_expense(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::update_expense(const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::delete_expense(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::expense_summary(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::expense_categories() { throw std::logic_error("not built yet"); }
Record DataStore::add_expense_category(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::expense_parties(const Record&) { throw std::logic_error("not built yet"); }
}
