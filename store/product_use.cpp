// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
Texts DataStore::used_product_ids() { throw std::logic_error("not built yet"); }
Records DataStore::recent_received_ids(double) { throw std::logic_error("not built yet"); }
void DataStore::delete_product(const std::string&) { throw std::logic_error("not built yet"); }
bool DataStore::product_has_moves(const Record&) { throw std::logic_error("not built yet"); }
bool DataStore::_product_has_history(const std::string&) { throw std::logic_error("not built yet"); }
TwoTextLists DataStore::delete_unused_products(const Record&) { throw std::logic_error("not built yet"); }
}