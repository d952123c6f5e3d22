// How much of a product the till may sell, whether warehouse mode is on, and how a stock
// figure is written on a tile.
#include "app/screens/pos/sale_till.h"
#include "app/text_format.h"

namespace varokan::app {

double SaleTill::_sell_qty(const Record& p) { return number_of(p.value("stock", Record(0))); }

bool SaleTill::_wh_on() { return false; }

std::string SaleTill::_where() { return _wh_on() ? "Mağazada" : "Stokda"; }

std::string SaleTill::_stock_txt(const Record& sq, const std::string& prefix) {
    return prefix + fmt_qty(number_of(sq));
}

}  // namespace varokan::app
