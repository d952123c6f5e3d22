// How many tiles fit the product area, the product pictures switch, and scrolling a tile
// list with a finger.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

std::pair<int, int> SaleTill::_pos_grid_size() { return {6, 4}; }
void SaleTill::_pos_resize() {}
bool SaleTill::_pos_images() { return false; }
void SaleTill::_touch_press(const ui::Event&) {}
void SaleTill::_touch_move(const ui::Event&) {}

}  // namespace varokan::app
