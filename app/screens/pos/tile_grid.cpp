// The till services of the product tile grid that the sale screen calls: drawing the page
// of tiles, the category chips, picking a tile, the product list window and the sash drag.
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"

namespace varokan::app {

void SaleTill::_refresh_product_grid() {}

void SaleTill::_pos_pick(const std::string& pid) {
    _add_to_cart(pid);
    _focus_search();
}

void SaleTill::_pos_chips_sync() {}

void SaleTill::_sash_drag(const ui::Event&) {}

void SaleTill::_sash_release(const ui::Event&) {}

KeyAnswer SaleTill::_pos_products_dialog() { return ui::Flow::Break; }

std::vector<std::string> SaleTill::_pos_cats() { return {"⭐ Tez seçim"}; }

void SaleTill::_pos_build_chips() {}

void SaleTill::_pos_bday_refresh(int) {}

}  // namespace varokan::app
