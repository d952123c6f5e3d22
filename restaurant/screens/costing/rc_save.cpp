// Saving and clearing the open recipe (a stand-in until its own work lands: the lines and
// the yield stored, no checks).
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/restoran_interface.h"

namespace varokan::restaurant {

void RsCostingScreen::_rc_save() {
    if (!_rc_sel) return;
    const std::string pid = *_rc_sel;
    rs().rs_save_recipe(pid, Record(rc_rows_for_save(_rc_lines)), _rc_yield_value().value_or(1.0));
    _rc_fill();
    _rc_open(pid);
}

void RsCostingScreen::_rc_clear() {}

}  // namespace varokan::restaurant
