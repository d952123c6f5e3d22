/*
 * Fills the seller_bonus hook with a function that opens the bonus rule dialog for the given
 * products.
 */
#include "app/screens/sellers/seller_windows.h"

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/sellers/seller_bonus_rule.h"
#include "ui/window.h"

namespace varokan::app {

void install_seller_windows(AppContext& ctx) {
    AppContext* c = &ctx;
    product_windows().seller_bonus = [c](const Records& products, std::function<void()> on_done) {
        // Store and owner window are looked up at each call; only the context pointer is kept, so
        // ctx must outlive the hook.
        StoreInterface* store = c->shop_store();
        ui::Window* owner = c->tables().root().window();
        if (!store || !owner || products.empty()) return;
        _seller_bonus_ask(SellerRuleContext{*store, c->look(), c->dialogs()}, *owner, products, std::move(on_done));
    };
}

}  // namespace varokan::app
