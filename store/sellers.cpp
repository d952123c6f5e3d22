// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::sellers() { throw std::logic_error("not built yet"); }
Record DataStore::save_sellers(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::seller_bonus_unpaid() { throw std::logic_error("not built yet"); }
Record DataStore::seller_bonus_pay(const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::seller_bonus_payouts(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::_seller_paid_map() { throw std::logic_error("not built yet"); }
}
