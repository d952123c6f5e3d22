/*
 * Decides whether a user may work on a stock screen. check_view_actor lets a store without an
 * acting user pass and puts anyone else to may_use_view, throwing when the answer is no.
 * may_use_view settles the base role first, then looks at the views set for the user's role, and
 * turns to the default table last.
 */
#include "store/stock_rights.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/refund_rights.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// The base roles below administrator whose default screens include a stock screen: the
// operator's do, the cashier's (till, history, shifts) do not.
const std::vector<std::pair<std::string, Texts>> DEFAULT_VIEW_ROLES = {
    {STOCK_DOCS_VIEW, {"Operator"}},
    {WH_MOVE_VIEW, {"Operator"}},
};

bool in_list(const Record& list, const std::string& view) {
    return std::any_of(list.begin(), list.end(), [&](const Record& v) { return v == view; });
}

// A view missing from the table is refused to every base role, so a new screen needs a row here.
bool default_view_of(const std::string& base, const std::string& view) {
    for (const auto& [v, roles] : DEFAULT_VIEW_ROLES)
        if (v == view) return std::find(roles.begin(), roles.end(), base) != roles.end();
    return false;
}

}  // namespace

bool may_use_view(DataStore& store, const std::string& username, const std::string& view) {
    const std::string base = base_role_of(store, username);
    if (base.empty()) return false;
    if (base == "Admin" || base == "Super") return true;
    const Record role = member(store.get_user(username), "role");
    const Record views = store.role_views(role);
    // An array replaces the defaults completely, so an empty one grants nothing.
    if (views.is_array()) return in_list(views, view);
    return default_view_of(base, view);
}

void check_view_actor(DataStore& store, const std::string& view) {
    if (trim(store.actor_username()).empty()) return;
    if (!may_use_view(store, store.actor_username(), view)) throw PermissionError("İcazə yoxdur");
}

}  // namespace varokan
