// The category tools of the product screen: the rule dialog of a category, a new category,
// a renamed one and the merge of similarly spelled ones, put into the screen's window hooks
// (`ProductWindows`) for the window `ctx`.
//
// Window thread only.
#pragma once

#include <functional>

namespace varokan::app {

class AppContext;
class ProductsScreen;
struct ProductWindows;

// Fills the hooks `category_rule`, `new_category`, `rename_category` and `merge_categories`
// of `windows`. `screen_now` gives the product screen shown in the window now, or null.
// The hooks use `ctx` for as long as they are kept.
void install_category_tools(AppContext& ctx, std::function<ProductsScreen*()> screen_now,
                            ProductWindows& windows);

}  // namespace varokan::app
