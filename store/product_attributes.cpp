// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
bool DataStore::set_product_unit(const std::string&, const Record&) { throw std::logic_error("not built yet"); }
void DataStore::set_vat_eligible(const Record&, const Record&) { throw std::logic_error("not built yet"); }
void DataStore::set_discount_eligible(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::product_suppliers() { throw std::logic_error("not built yet"); }
Record DataStore::supplier_products(const std::string&) { throw std::logic_error("not built yet"); }
int64_t DataStore::set_products_supplier(const Record&, const Record&) { throw std::logic_error("not built yet"); }
}