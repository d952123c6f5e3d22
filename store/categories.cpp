// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
Texts DataStore::product_categories() { throw std::logic_error("not built yet"); }
std::string DataStore::category_key(const Record&) { throw std::logic_error("not built yet"); }
std::string DataStore::add_product_category(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::similar_categories() { throw std::logic_error("not built yet"); }
int64_t DataStore::set_products_category(const Record&, const Record&) { throw std::logic_error("not built yet"); }
int64_t DataStore::rename_category(const Record&, const Record&) { throw std::logic_error("not built yet"); }
int64_t DataStore::merge_categories(const Record&, const Record&) { throw std::logic_error("not built yet"); }
}