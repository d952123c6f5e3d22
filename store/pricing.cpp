// STUB: replaced by the real implementation
#include "store/data_store.h"
#include <stdexcept>
#include "store/pricing.h"
namespace varokan {
const std::map<std::string, double> MAX_DISCOUNT_PCT = {{"Admin", 100}, {"Operator", 20}, {"Kassir", 10}};
double calc_discount(const Record&, double) { throw std::logic_error("not built yet"); }
double line_discount(const Record&) { throw std::logic_error("not built yet"); }
Record cart_totals(const Record&, const Record&, double) { throw std::logic_error("not built yet"); }
Record auto_disc(const Record&, double, const Record&) { throw std::logic_error("not built yet"); }
std::map<std::string, double> discount_limits(const std::string&) { throw std::logic_error("not built yet"); }
std::optional<std::string> discount_limit_error(const std::string&, const Record&, std::optional<double>) { throw std::logic_error("not built yet"); }
std::string num_txt(const Record&) { throw std::logic_error("not built yet"); }
std::pair<Records, Record> build_sale_items(const Record&, const Record&, double) { throw std::logic_error("not built yet"); }
}
