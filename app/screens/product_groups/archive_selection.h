// Archiving the goods chosen in the product table: after a question that names them, the
// store withdraws them from lists, search and the till in one write; the product screen is
// then built anew and its line says how many the store archived.
//
// Window thread only.
#pragma once

#include <functional>

namespace varokan::app {

class AppContext;
class ProductsScreen;

// The product screen shown now, or null.
using ShownProducts = std::function<ProductsScreen*()>;

// Archives the product rows selected on `shown()`'s screen; nothing for a user who is not an
// administrator (the store refuses others as well). A store failure is shown in an error box
// and leaves the screen as it was.
void _products_archive(AppContext& ctx, const ShownProducts& shown);

}  // namespace varokan::app
