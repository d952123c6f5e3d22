#include "restaurant/front_office/order_menu.h"

#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

void OrderMenu::attach(ui::Entry* q, ui::Widget* cats, ui::Widget* grid) {
    q_ = q;
    cats_ = cats;
    grid_ = grid;
}

Records OrderMenu::_fo_menu_products() { return Records{}; }
void OrderMenu::_fo_menu_cats() {}
void OrderMenu::_fo_menu_items() {}
void OrderMenu::_fo_add(const Record&) {}

}  // namespace varokan::restaurant::fo
