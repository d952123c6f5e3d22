#include "restaurant/front_office/floor_screen.h"

#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

void FloorScreen::show() {
    fo_._fo_clear();
    fo_._fo_view = "floor";
    fo_._fo_oid.clear();
}

}  // namespace varokan::restaurant::fo
