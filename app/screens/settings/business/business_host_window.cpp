// The main window's side of the business page.
#include "app/main_window.h"
#include "app/screens/settings/business/business_host.h"
#include "app/shell/shell_bars.h"
#include "store/store_interface.h"

namespace varokan::app {

BusinessHost business_host_of(AppContext& ctx) {
    if (auto* w = dynamic_cast<MainWindow*>(&ctx)) {
        return BusinessHost{[w] {
                                w->settings = w->shop_store()->get_settings();
                                w->_update_title();
                                w->_build_sidebar();
                            },
                            [w](int box) {
                                return w->shop_store() ? w->bars()._shop_logo(box)
                                                       : ui::ThemedImage{};
                            }};
    }
    // Without the main window there is no title, menu or logo reader to serve.
    return BusinessHost{[] {}, [](int) { return ui::ThemedImage{}; }};
}

}  // namespace varokan::app
