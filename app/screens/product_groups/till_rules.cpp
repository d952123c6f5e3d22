/*
 * Reads the category rules from the store and passes them to the till, returning before the till
 * is touched when there is no store or the read throws.
 */
#include "app/screens/product_groups/till_rules.h"

#include <exception>

#include "app/app_context.h"
#include "app/till_port.h"
#include "store/store_interface.h"

namespace varokan::app {

void renew_till_rules(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    Record rules;
    try {
        rules = store->cat_rules();
    } catch (const std::exception&) {
        return;
    }
    ctx.till()._set_cat_rules(rules);
}

}  // namespace varokan::app
