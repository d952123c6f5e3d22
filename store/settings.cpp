// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
const std::map<std::string, double> DataStore::LOGO_SIZES = {{"S", 0.5}, {"M", 0.75}, {"L", 1.0}};
const Texts DataStore::SETTINGS_KEYS = {};
Record DataStore::get_settings() { throw std::logic_error("not built yet"); }
Texts DataStore::receipt_templates() { throw std::logic_error("not built yet"); }
std::string DataStore::receipt_template() { throw std::logic_error("not built yet"); }
std::optional<std::string> DataStore::save_settings(const Record&) { throw std::logic_error("not built yet"); }
bool DataStore::is_configured() { throw std::logic_error("not built yet"); }
}