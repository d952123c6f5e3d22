/*
 * Runs the three installers with the same `shown`, which their hooks call when used; the category
 * tools fill the same `product_windows()` as the product moves.
 */
#include "app/screens/product_groups/product_tools.h"

#include "app/screens/product_groups/archive_hooks.h"
#include "app/screens/product_groups/category_move_screens.h"
#include "app/screens/product_groups/category_tools.h"
#include "app/screens/products/product_windows.h"

namespace varokan::app {

void install_product_tools(AppContext& ctx, const std::function<ProductsScreen*()>& shown) {
    install_product_moves(ctx, shown);
    install_archive_windows(ctx, shown);
    install_category_tools(ctx, shown, product_windows());
}

}  // namespace varokan::app
