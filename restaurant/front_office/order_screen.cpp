#include "restaurant/front_office/order_screen.h"

#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

void OrderScreen::show(const std::string&) { fo_._fo_floor(); }

bool OrderScreen::leave() { return true; }

}  // namespace varokan::restaurant::fo
