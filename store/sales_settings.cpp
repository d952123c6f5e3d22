// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::promo_settings() { throw std::logic_error("not built yet"); }
std::optional<std::string> DataStore::save_promo(const Record&, const Record&) { throw std::logic_error("not built yet"); }
double DataStore::promo_pct() { throw std::logic_error("not built yet"); }
Record DataStore::bonus_settings() { throw std::logic_error("not built yet"); }
std::optional<std::string> DataStore::save_bonus_settings(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
double DataStore::customer_bonus_pct() { throw std::logic_error("not built yet"); }
double DataStore::cashier_bonus_pct() { throw std::logic_error("not built yet"); }
Record DataStore::cat_rules() { throw std::logic_error("not built yet"); }
bool DataStore::set_cat_rule(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::seller_bonus_items() { throw std::logic_error("not built yet"); }
bool DataStore::set_seller_bonus_item(const Record&, const std::string&, const Record&) { throw std::logic_error("not built yet"); }
bool DataStore::pos_credit_on() { throw std::logic_error("not built yet"); }
bool DataStore::allow_negative_stock() { return false; }
bool DataStore::return_enabled() { throw std::logic_error("not built yet"); }
}
