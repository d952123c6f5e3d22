// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
Record DataStore::parse_birthday(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::birthday_text(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::birthdays_between(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::bday_mark_sent(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::bday_sent_on(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::bday_coupon_of(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::bday_stats(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::birthdays_today() { throw std::logic_error("not built yet"); }
Record DataStore::create_bday_coupon(const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::find_coupon(const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::use_coupon(const Record&, const Record&) { throw std::logic_error("not built yet"); }
Record DataStore::_bday_sent() { throw std::logic_error("not built yet"); }
Record DataStore::_coupons() { throw std::logic_error("not built yet"); }
Record DataStore::_new_coupon(const std::string&, const Record&, const Record&, const Record&, const Record&, const Record&) { throw std::logic_error("not built yet"); }
}
