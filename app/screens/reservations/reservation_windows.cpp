/*
 * Opens the reservation and wish list dialogs for a context and hooks three of the reservation
 * entries into the product screen's table of handlers. The panel starts a new reservation through
 * a callback made here, which hands the panel's refill on to the dialog.
 */
#include "app/screens/reservations/reservation_windows.h"

#include <exception>

#include "app/app_context.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/reservations/reservation_dialog.h"
#include "app/screens/reservations/reservations_panel.h"
#include "app/screens/reservations/wish_windows.h"
#include "store/store_interface.h"

namespace varokan::app {

bool reservations_on(AppContext& ctx) {
    try {
        // The service login answers first, so it needs no store. A missing store gives false, as
        // does a throw while the feature is read.
        return ctx._is_service() || (ctx.shop_store() && truth_of(ctx.shop_store()->feature("reserve")));
    } catch (const std::exception&) {
        return false;
    }
}

void _reserve_new(AppContext& ctx, const Record& product, std::function<void()> on_done) {
    ReserveDialog::open(ctx, product, std::move(on_done), reservation_services(ctx));
}

void _reserve_panel(AppContext& ctx) {
    ReservationsPanel::open(ctx, reservation_services(ctx),
                            [&ctx](std::function<void()> refill) { _reserve_new(ctx, nullptr, std::move(refill)); });
}

void _wish_add_dialog(AppContext& ctx, const std::string& search) {
    WishAddDialog::open(ctx, search, reservation_services(ctx));
}

void _wish_list_dialog(AppContext& ctx) { WishListWindow::open(ctx); }

void install_reservation_windows(AppContext& ctx) {
    ProductWindows& w = product_windows();
    // The handlers hold `ctx` by reference, so it must outlive their use.
    w.reserve_new = [&ctx](const Record& p) { _reserve_new(ctx, p); };
    w.reserve_panel = [&ctx] { _reserve_panel(ctx); };
    w.reservations_on = [&ctx] { return reservations_on(ctx); };
}

}  // namespace varokan::app
