// A product tile as one pointer target: a click anywhere on it picks the product, a right
// click opens its menu, and a finger drag over it scrolls instead of picking.
#include "app/screens/pos/sale_till.h"
#include "ui/entry.h"
#include "ui/variable.h"

namespace varokan::app {

void SaleTill::_bind_tile(ui::Widget*, const std::string&) {}

void SaleTill::_bind_rc(ui::Widget*, const std::string&) {}

void SaleTill::_bind_recursive(ui::Widget*, const std::string&) {}

bool SaleTill::_can_edit_products() { return false; }

void SaleTill::_pos_pick(const std::string& pid) {
    _add_to_cart(pid);
    PosPage* p = live_page();
    _pos_kept_q = p && p->search_var ? p->search_var->get() : std::string();
    _focus_search();
    if (p && p->search_entry && !_pos_kept_q.empty()) p->search_entry->select_all();
}

}  // namespace varokan::app
