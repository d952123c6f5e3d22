// The open recipe as an A4 technological card: what the editor holds now, saved or not,
// handed to the A4 writer. Nothing is stored and no editor state changes.
#include "app/a4/a4_open.h"
#include "restaurant/screens/costing/rc_print_card.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "store/clock.h"

namespace varokan::restaurant {

void RsCostingScreen::_rc_print() {
    if (_rc_prod.is_null()) return;
    app::_a4_open(ctx(), rc_tech_card(_rc_prod, _rc_lines, _rc_yield_value(),
                                      format_local(now(), "%d.%m.%Y")));
}

}  // namespace varokan::restaurant
