// The restaurant's product dialog: the small modal window in which the screens shared with
// the retail editions (goods receiving, the product list, quick search) and the recipe
// editor create or change a restaurant product — name, kind, category and unit — saved
// through the restaurant store so that every product made there has a kind, a preparation
// station and a menu flag. In the restaurant edition it takes the place of the retail
// product card.
//
// Window thread only; the dialog keeps itself while its window is open.
#pragma once

#include "app/screens/receiving/product_form_opener.h"

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

// Opens the dialog over the restaurant window `ctx` and returns at once: `request.pid`
// the product to change ("" for a new one), `request.barcode` and `request.preset` what a
// new product starts from. `on_saved` runs once, after a save and after the window is
// gone, with the stored product's id; never for a cancelled or refused dialog.
void rs_open_product_form(app::AppContext& ctx, const app::ProductFormRequest& request,
                          app::ProductSaved on_saved = {});

// Makes the dialog the one the shared screens of `ctx`'s window open.
void rs_install_product_dialog(app::AppContext& ctx);

}  // namespace varokan::restaurant
