/*
 * Decides whether a feature may be offered, settling the service login and a missing store before
 * calling the store's feature.
 */
#include "app/screens/service/feature_check.h"

#include "app/app_context.h"
#include "store/store_interface.h"

namespace varokan::app {

bool _can(AppContext& ctx, const std::string& key) {
    if (ctx._is_service()) return true;
    StoreInterface* store = ctx.shop_store();
    return !store || store->feature(key);
}

}  // namespace varokan::app
