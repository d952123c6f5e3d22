// Which screens a signed-in user may open, and the other questions screens ask about the
// user: administrator, service login, extra rights, the open shift, till-only mode.
// Every answer is worked out afresh from the user record, the store and the role table;
// only the warehouse flag is kept, for 30 seconds.
#include "app/lifecycle/access_rules.h"

#include <algorithm>

#include "app/main_window.h"
#include "store/screen_sections.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

const Texts TILL_VIEWS = {"pos", "shifts", "history"};
constexpr double WH_KEEP_SECONDS = 30;

bool signed_in(const Record& user) { return user.is_object() && !user.empty(); }

}  // namespace

std::string AccessRules::_role() const {
    const Record& current_user = w_.signed_in_user();
    if (!signed_in(current_user)) return "";
    return text_of(current_user.value("role", Record("")));
}

bool AccessRules::_is_admin() const {
    const Record& current_user = w_.signed_in_user();
    if (!current_user.is_object()) return false;
    const std::string role = text_of(current_user.value("role", Record("")));
    return role == "Admin" || truth_of(current_user.value("service", Record(false)));
}

bool AccessRules::_is_demo() const {
    // The store object answers itself; a LAN client store never asks its server.
    return w_.shop_store() && w_.shop_store()->is_demo();
}

bool AccessRules::_is_service() const {
    const Record& current_user = w_.signed_in_user();
    return signed_in(current_user) && truth_of(current_user.value("service", Record(false)));
}

namespace {

// The role's views with the custom role list and the service toggles applied.
Texts role_views_of(const MainWindow& w) {
    const Record& current_user = w.signed_in_user();
    if (!signed_in(current_user)) return {};
    const std::string role = w._role();
    if (role == "Super")  // the service login: its whole row, nothing hidden
        return role_default_views(w.edition().ROLE_VIEWS, role);
    const std::string role_name = text_of(current_user.value("role_name", Record("")));
    const Record custom_list = w.shop_store()->role_views(role_name.empty() ? role : role_name);
    const Texts hidden =
        text_items(w.shop_store()->service_toggles().value("views", Record::array()));
    return role_sections(w.edition().ROLE_VIEWS, role, custom_list, hidden);
}

// Gift cards switched on (always in the clothing edition, else meta gift_cards "1"), and
// the feature not switched off on the service page.
bool gift_cards_on(const MainWindow& w) {
    try {
        const bool switched_on =
            w.mode() == "geyim" || text_of(w.shop_store()->get_meta("gift_cards", "")) == "1";
        return switched_on && w.shop_store()->feature("gift_cards");
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> AccessRules::_allowed_views() const {
    Texts views = role_views_of(w_);
    if (contains(views, "gift_cards") && !gift_cards_on(w_))
        views.erase(std::find(views.begin(), views.end(), "gift_cards"));
    const bool has_move = contains(views, "whmove");
    if (has_move && !_wh_on()) {
        views.erase(std::find(views.begin(), views.end(), "whmove"));
    } else if (!has_move && contains(views, "receiving") && _wh_on()) {
        views.insert(std::find(views.begin(), views.end(), "receiving") + 1, "whmove");
    }
    return views;
}

bool AccessRules::_may_open(const std::string& view) const {
    if (!signed_in(w_.signed_in_user())) return false;
    if (view == "blank") return true;
    if (view == "home") return w_._shell == "tiles" || contains(w_._allowed_views(), "dashboard");
    return contains(w_._allowed_views(), view);
}

bool AccessRules::_perm(const std::string& name) const {
    if (w_._is_admin()) return true;
    const Record& current_user = w_.signed_in_user();
    try {
        const std::string who =
            signed_in(current_user) ? text_of(current_user.value("username", Record(""))) : "";
        return contains(text_items(w_.shop_store()->user_perms(who)), name);
    } catch (const std::exception&) {
        return false;
    }
}

Record open_shift_of(StoreInterface* store, const Record& user) {
    if (!signed_in(user) || !store) return nullptr;
    Record shift = store->open_shift_for(user.value("username", Record("")));
    return shift.is_object() && !shift.empty() ? shift : Record();
}

Record AccessRules::_my_shift() const { return open_shift_of(w_.shop_store(), w_.signed_in_user()); }

bool AccessRules::_kiosk() const {
    if (!signed_in(w_.signed_in_user()) || w_._is_service()) return false;
    const Texts views = w_._allowed_views();
    return std::all_of(views.begin(), views.end(),
                       [](const std::string& v) { return contains(TILL_VIEWS, v); });
}

bool AccessRules::_wh_on() const {
    // The answer is a cache of the store's, not state of the window: a const question may keep it.
    auto& cache = const_cast<MainWindow&>(w_).state.wh_cache;
    const double now = w_.monotonic_seconds();
    if (cache && now - cache->second < WH_KEEP_SECONDS) return cache->first;
    bool on = false;
    try {
        on = text_of(w_.shop_store()->get_meta("warehouse_on", "")) == "1";
    } catch (const std::exception&) {
        on = false;  // asked again only after the 30 seconds
    }
    cache = std::make_pair(on, now);
    return on;
}

}  // namespace varokan::app
