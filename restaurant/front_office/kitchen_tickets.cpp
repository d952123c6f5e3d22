// The kitchen tickets: one per preparation station that has just been sent lines.
#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

void FrontOffice::_fo_print_tickets(const Record&, const Record&) {}

}  // namespace varokan::restaurant::fo
