// Splitting a bill: chosen line quantities are paid as a bill of their own.
#include "app/dialogs_service.h"
#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

void FrontOffice::_fo_split() { dialogs().info("Böl", "Bu əməliyyat hazırlanır."); }

}  // namespace varokan::restaurant::fo
