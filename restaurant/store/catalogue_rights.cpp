/*
 * Decides whether the user acting on the store may change the catalogue, trying the cheapest
 * grounds first: no acting user, then administrator, then the stored user's role.
 */
#include "restaurant/store/catalogue_rights.h"

#include "store/data_store.h"
#include "store/errors.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

bool names_catalogue(const Record& views) {
    for (const Record& v : views)
        if (v == "products" || v == "recipes") return true;
    return false;
}

bool may_change_catalogue(DataStore& store, const std::string& username) {
    if (actor_is_admin(store)) return true;  // also the service login
    const Record user = store.get_user(username);
    // A name without a stored user is refused.
    if (!user.is_object() || user.empty()) return false;
    const Record& role = member(user, "role");
    const Record views = store.role_views(role);
    // A list, even an empty one, settles the answer; the base role counts only when the role has
    // no list.
    if (views.is_array()) return names_catalogue(views);
    return text_of(store.role_base(role)) == "Operator";
}

}  // namespace

void check_catalogue_actor(DataStore& store) {
    const std::string username = trim(store.actor_username());
    if (username.empty() || may_change_catalogue(store, username)) return;
    throw PermissionError("İcazə yoxdur");
}

}  // namespace varokan::restaurant
