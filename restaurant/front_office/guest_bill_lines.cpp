// The print lines of a bill for the guest: the pre-bill, the receipt and the receipt copy.
#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

std::vector<devices::EscposLine> FrontOffice::_fo_check_lines(const Record&, bool, bool) {
    return {};
}

}  // namespace varokan::restaurant::fo
