#include "restaurant/front_office/order_screen.h"

#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_lines.h"
#include "restaurant/front_office/order_menu.h"

namespace varokan::restaurant::fo {

OrderScreen::OrderScreen(FrontOffice& fo)
    : fo_(fo), menu_(std::make_unique<OrderMenu>(fo)), lines_(std::make_unique<OrderLines>(fo)) {}

OrderScreen::~OrderScreen() = default;

void OrderScreen::show(const std::string&) { fo_._fo_floor(); }

Record OrderScreen::_fo_refresh_order(bool) { return nullptr; }

bool OrderScreen::leave() { return true; }

void OrderScreen::_fo_guests(int) {}

std::optional<std::string> OrderScreen::selected_line() const { return std::nullopt; }

void OrderScreen::select_line(const std::string&) {}

}  // namespace varokan::restaurant::fo
