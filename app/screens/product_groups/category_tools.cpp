/*
 * Connects the product screen's category hooks to the dialogs and to the name questions. The hooks
 * look up the main window and the shown screen when they run, not when they are installed, so they
 * can be filled before either exists. The two that open a dialog do nothing without a main window,
 * and each passes a follow-up that brings the product page up to date after a change is stored.
 */
#include "app/screens/product_groups/category_tools.h"

#include "app/app_context.h"
#include "app/screens/product_groups/category_names.h"
#include "app/screens/product_groups/category_rule_dialog.h"
#include "app/screens/product_groups/similar_categories_dialog.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The main window the dialogs belong to; null while the page area is not built.
ui::Window* owner_of(AppContext& ctx) {
    ui::Widget* page = ctx.content_parent();
    return page ? page->window() : nullptr;
}

}  // namespace

void install_category_tools(AppContext& ctx, std::function<ProductsScreen*()> screen_now,
                            ProductWindows& windows) {
    windows.category_rule = [&ctx, screen_now](const std::string& cat) {
        ui::Window* owner = owner_of(ctx);
        if (!owner) return;
        open_category_rule(ctx, *owner, cat, [screen_now] {
            // The folder rows show the rule's marks anew.
            if (ProductsScreen* screen = screen_now()) screen->_products_refresh();
        });
    };
    // `CategoryNames` keeps nothing from one call to the next, so a temporary for each call is
    // enough.
    windows.new_category = [&ctx, screen_now] { CategoryNames(ctx, screen_now)._new_category(); };
    windows.rename_category = [&ctx, screen_now](const std::string& old) {
        CategoryNames(ctx, screen_now)._rename_category(old);
    };
    windows.merge_categories = [&ctx] {
        ui::Window* owner = owner_of(ctx);
        if (!owner) return;
        open_similar_categories(ctx, *owner, [&ctx] {
            // The page is opened again only when it is the one on view, so a merge that ends over
            // another page doesn't take the user away from it.
            if (ctx.view_now() == "products") ctx._navigate("products");
        });
    };
}

}  // namespace varokan::app
