// The not-found sound of this computer: its choice, playing it without holding up the
// window, and the bell menu that chooses it.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

std::string SaleTill::_alert_kind() { return "1"; }

void SaleTill::_alert_sound() {}

// The bell menu has its own module; until it comes the bell does nothing.
void SaleTill::_alert_pick(ui::Widget*) {}

}  // namespace varokan::app
