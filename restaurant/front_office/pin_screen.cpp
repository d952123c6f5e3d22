#include "restaurant/front_office/pin_screen.h"

#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

void PinScreen::show(const std::string&) {
    fo_._fo_clear();
    fo_._fo_view = "pin";
}

void PinScreen::key(const std::string&) {}

}  // namespace varokan::restaurant::fo
