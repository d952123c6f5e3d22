#include "restaurant/front_office/order_lines.h"

#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

Record OrderLines::_fo_sel_item_row() { return nullptr; }
void OrderLines::_fo_sel_changed() {}
void OrderLines::_fo_line_step(int) {}
void OrderLines::_fo_line_remove() {}
void OrderLines::_fo_line_note() {}
void OrderLines::_fo_void(const Record&, double) {}
void OrderLines::_fo_order_note() {}

}  // namespace varokan::restaurant::fo
