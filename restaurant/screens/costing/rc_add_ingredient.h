// What adding ingredients offers beside the costing screen's own methods: the way a new
// raw material made from the recipe reaches the product dialog and comes back.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/screens/receiving/product_form_opener.h"
#include "store/record.h"

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

class RsCostingScreen;

// How "+ Yeni xammal" opens the product dialog: rs_open_product_form unless something
// (a test) put another opener in its place.
using RcProductOpener = std::function<void(
    app::AppContext& ctx, const app::ProductFormRequest& request, app::ProductSaved on_saved)>;
RcProductOpener& rc_product_opener();

// The callback the product dialog gets for a new raw material: the stored product
// `new_id` joins the recipe open on `ctx`'s costing screen when the dialog saves, with
// its gross cell opened. Nothing happens when the product is not in the product list, is
// a dish, or no recipe is open then.
app::ProductSaved rc_new_raw_saved(app::AppContext& ctx);

// Selects line `id` in the ingredient table of `screen` as its focus row and, `ms` later
// while that table still stands, opens the line's gross cell for typing.
void rc_select_and_edit_gross(RsCostingScreen& screen, const std::string& id, int ms);
// How that cell opens: _rc_edit(id, "g") on the costing screen then standing, unless
// something (a test) put another editor in its place.
using RcCellEditor =
    std::function<void(RsCostingScreen& screen, const std::string& iid, const std::string& col)>;
RcCellEditor& rc_cell_editor();

// The record of the active product `id` in the store's product list; null when none.
Record rc_find_product(app::AppContext& ctx, const std::string& id);

// The row text of a suggestion: name, kind, the cost of one unit and the unit, as
// "Un   ·   xammal   ·   0.85 ₼ / kq".
std::string rc_suggest_label(const Record& product, double unit_cost);

}  // namespace varokan::restaurant
