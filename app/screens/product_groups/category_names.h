// New and renamed categories. "＋  Kateqoriya" asks for a name and adds it to the saved
// category list; a rename (F2 or the folder menu) moves a category's goods, its place in
// the saved list and its rule to the new name, and a new name that another category
// already carries, letter case aside, joins the two once the user agrees. Both bring the
// product screen's category choices up to date; a rename keeps the folder open and the
// filter on the category under its new name and refills the table.
//
// Neither checks a right: every user who can open the product screen may use them. The
// store's refusals of a name are shown as warnings; other failures are left to the
// window's handling of errors.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;
class ProductsScreen;

// The category of `categories` other than `old` that is written as `name` letter case
// aside (the first in the list's order), or none.
std::optional<std::string> same_name_category(const Texts& categories, const std::string& old,
                                              const std::string& name);

class CategoryNames {
  public:
    // `screen_now` gives the product screen shown now, or null; it is asked after each
    // question, since the screen may have been built anew meanwhile.
    CategoryNames(AppContext& ctx, std::function<ProductsScreen*()> screen_now)
        : ctx_(ctx), screen_now_(std::move(screen_now)) {}

    void _new_category();
    void _rename_category(const std::string& old);

  private:
    // The category filter's choices anew, where the product screen's drop-down is shown.
    void refresh_menu();
    // The open folder and the filter follow a renamed category; the table is refilled.
    void follow_rename(const std::string& old, const std::string& target);

    AppContext& ctx_;
    std::function<ProductsScreen*()> screen_now_;
};

}  // namespace varokan::app
