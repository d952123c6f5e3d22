// The print lines of the front-office shift's X and Z reports.
#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

std::vector<devices::EscposLine> FrontOffice::_fo_z_lines(const Record&, bool) { return {}; }

}  // namespace varokan::restaurant::fo
