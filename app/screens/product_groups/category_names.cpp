/*
 * Asks for a category name, hands it to the store, then brings the product screen in line with the
 * result. A rename runs in a fixed order: question, check for a category of the same name, store,
 * till rules, screen. Each early return before the store call leaves everything as it was. The
 * screen is fetched through `screen_now_` when needed and may be null, in which case only the
 * stored data and the till change.
 */
#include "app/screens/product_groups/category_names.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/search_menu.h"
#include "app/screens/product_groups/till_rules.h"
#include "app/screens/products/products_screen.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/variable.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr const char* CATEGORY_TITLE = "Kateqoriya";
constexpr const char* ALL_CATEGORIES = "Bütün kateqoriyalar";

}  // namespace

std::optional<std::string> same_name_category(const Texts& categories, const std::string& old,
                                              const std::string& name) {
    // `old` is left out by its exact spelling, so a rename that only changes case, such as "Sok"
    // to "SOK", doesn't find itself and goes on as a plain rename.
    const std::string folded = pylower(name);
    for (const std::string& c : categories)
        if (c != old && pylower(c) == folded) return c;
    return std::nullopt;
}

void CategoryNames::_new_category() {
    const std::optional<std::string> typed = ctx_.dialogs().ask_value("Yeni kateqoriya", "Kateqoriyanın adı:");
    if (!typed || typed->empty()) return;
    std::string name;
    try {
        // The store returns the name it added, and the message below shows that one instead of the
        // typed text.
        name = ctx_.shop_store()->add_product_category(*typed);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning(CATEGORY_TITLE, e.what());
        return;
    }
    refresh_menu();
    ctx_.dialogs().info(CATEGORY_TITLE, "\"" + name + "\" kateqoriyası yaradıldı.");
}

void CategoryNames::_rename_category(const std::string& old) {
    if (old.empty()) return;
    const std::optional<std::string> typed =
        ctx_.dialogs().ask_secret("Kateqoriyanın adı", "«" + old + "» kateqoriyasının yeni adı:", "", old);
    if (!typed) return;
    const std::string name = trim(*typed);
    if (name.empty() || name == old) return;
    StoreInterface& store = *ctx_.shop_store();
    const std::optional<std::string> existing = same_name_category(store.product_categories(), old, name);
    if (existing && !ctx_.dialogs().ask_yes_no(CATEGORY_TITLE, "«" + *existing + "» kateqoriyası artıq var.\n«" + old +
                                                          "» malları ona keçsin (iki kateqoriya birləşsin)?"))
        return;
    // Joining keeps the existing category's own spelling.
    const std::string target = existing.value_or(name);
    try {
        store.rename_category(old, target);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning(CATEGORY_TITLE, e.what());
        return;
    }
    renew_till_rules(ctx_);
    follow_rename(old, target);
}

void CategoryNames::follow_rename(const std::string& old, const std::string& target) {
    ProductsScreen* screen = screen_now_();
    // `erase` tells whether the old folder was open, so the new name is opened only then; a closed
    // folder leaves the state of `target` alone.
    if (screen && screen->_pr_open.erase(old)) screen->_pr_open.insert(target);
    // The choices come before the filter's value, so the new name is already in the list when the
    // filter moves to it. The refill is last and reads the open folders and the filter under the
    // new name.
    refresh_menu();
    if (!screen) return;
    if (screen->pr_cat && screen->pr_cat->get() == old) screen->pr_cat->set(target);
    screen->_products_refresh();
}

void CategoryNames::refresh_menu() {
    ProductsScreen* screen = screen_now_();
    // The drop-down can be gone while the screen object is still there, so its window is checked
    // too.
    if (!screen || !screen->pr_cat_menu || !ui::window_exists(screen->pr_cat_menu->path())) return;
    Texts values{ALL_CATEGORIES};
    for (const std::string& c : ctx_.shop_store()->product_categories()) values.push_back(c);
    screen->pr_cat_menu->configure(Record{{"values", values}});
}

}  // namespace varokan::app
