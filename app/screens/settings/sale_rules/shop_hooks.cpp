/*
 * Connects the settings pages to the main window through a set of callbacks. The callbacks hold a
 * plain pointer to the window, so they must not be called after it is gone.
 */
#include "app/screens/settings/sale_rules/shop_hooks.h"

#include "app/main_window.h"
#include "app/receipts/receipt_printer.h"
#include "app/net_services.h"
#include "app/till_port.h"

namespace varokan::app {

ShopHooks shop_hooks(AppContext& ctx) {
    ShopHooks hooks;
    auto* window = dynamic_cast<MainWindow*>(&ctx);
    if (!window) return hooks;
    hooks.build_sidebar = [window] { window->_build_sidebar(); };
    hooks.reload_settings = [window] {
        // Without an open store the window keeps the copy it has.
        if (window->shop_store()) window->settings = window->shop_store()->get_settings();
    };
    hooks.warehouse_changed = [window] {
        // The cached answer goes before the menu is rebuilt, so that the rebuild cannot use the
        // old mode.
        window->state.wh_cache.reset();
        window->_invalidate_views();
        window->_build_sidebar();
    };
    hooks.till_switches_changed = [window] { window->till()._shop_rules_changed(); };
    hooks.shop_settings = [window] { return window->settings; };
    hooks.bonus_web_send = [window](bool off, std::function<void()> done) {
        window->net_services()._bonus_web_send(
            true, off, [done](bool, const std::string&) {
                // The send's result is dropped; an empty done is skipped, as calling it would
                // throw.
                if (done) done();
            });
    };
    hooks.manual_backup = [window] { window->_manual_backup(); };
    hooks.logo_changed = [window] { window->receipt_printer()._logo_cache.reset(); };
    hooks.receipt_logo = [window](int cols) { return window->receipt_printer()._receipt_logo(cols); };
    return hooks;
}

}  // namespace varokan::app
