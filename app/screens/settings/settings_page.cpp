/*
 * Looks the store up afresh on each call, so a page never holds on to an earlier pointer.
 */
#include "app/screens/settings/settings_page.h"

#include <stdexcept>

#include "app/app_context.h"
#include "store/store_interface.h"

namespace varokan::app {

StoreInterface& SettingsPage::store() const {
    StoreInterface* open = ctx().shop_store();
    if (!open) throw std::runtime_error("Baza açıq deyil");
    return *open;
}

}  // namespace varokan::app
