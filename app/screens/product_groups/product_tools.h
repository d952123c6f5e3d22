// Puts the product screen's group tools into the windows it starts
// (app/screens/products/product_windows.h): moving goods to a category or a supplier, the
// archive, and the categories' rules, names and merging.
//
// Window thread only.
#pragma once

#include <functional>

namespace varokan::app {

class AppContext;
class ProductsScreen;

// Fills the tools' hooks for the window of `ctx`; `shown` gives the product screen the
// window shows now, or null.
void install_product_tools(AppContext& ctx, const std::function<ProductsScreen*()>& shown);

}  // namespace varokan::app
