// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
void DataStore::_reload_products() { products_ = std::make_shared<const Records>(); ++products_ver_; }
void DataStore::_note_product_delta(const Records&) {}
Record DataStore::product_delta(const Record&) { throw std::logic_error("not built yet"); }
std::unordered_map<std::string, Record> DataStore::_all_products_by_id() { throw std::logic_error("not built yet"); }
Records DataStore::archived_products() { throw std::logic_error("not built yet"); }
Record DataStore::quick_product_info(const std::string&) { throw std::logic_error("not built yet"); }
std::string DataStore::_img_dir() { throw std::logic_error("not built yet"); }
const Record* DataStore::product_by_id(const std::string&) const { return nullptr; }
std::string DataStore::add_product(const Record&) { throw std::logic_error("not built yet"); }
void DataStore::_insert_product(const Record&) { throw std::logic_error("not built yet"); }
void DataStore::update_product(const std::string&, const Record&) { throw std::logic_error("not built yet"); }
int64_t DataStore::archive_products(const Record&) { throw std::logic_error("not built yet"); }
CountAndTexts DataStore::restore_products(const Record&) { throw std::logic_error("not built yet"); }
std::optional<Bytes> DataStore::product_image_get(const Record&) { throw std::logic_error("not built yet"); }
void DataStore::product_image_set(const std::string&, const Bytes&) { throw std::logic_error("not built yet"); }
}