// The whole-bill discount and the pre-bill of the order screen.
#include "app/dialogs_service.h"
#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant::fo {

void FrontOffice::_fo_discount() { dialogs().info("Endirim", "Bu əməliyyat hazırlanır."); }

void FrontOffice::_fo_prebill() { dialogs().info("Hesab çapı", "Bu əməliyyat hazırlanır."); }

}  // namespace varokan::restaurant::fo
