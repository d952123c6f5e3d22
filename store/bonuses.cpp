// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
namespace varokan {
TwoAmounts DataStore::calc_bonuses(double, bool, const Record&, const Record&) { throw std::logic_error("not built yet"); }
TwoAmounts DataStore::_calc_bonuses_lines(double, bool, const Record&) { throw std::logic_error("not built yet"); }
Records DataStore::bonus_lines(const Record&, const Record&) { throw std::logic_error("not built yet"); }
double DataStore::bonus_base(const Record&) { throw std::logic_error("not built yet"); }
double DataStore::_kept_seller_bonus(const Record&, const Record&, double, double) { throw std::logic_error("not built yet"); }
}
