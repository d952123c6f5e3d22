/*
 * Decides who may undo sales by three grounds: the base role, the shop's switch, and a short grant
 * tied to one user. The free functions answer for a name they are given, while the store's own
 * check judges its acting user and returns the ground that held. That ground is handed back once
 * the refund is made, so that a grant is used up only when it was needed. A counter on the store
 * lets the inner refunds of one operation pass without a second check.
 */
#include "store/refund_rights.h"

#include <algorithm>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan {

const Texts REFUND_ROLES = {"Admin", "Super"};

const char* const NO_RETURN_RIGHT =
    "Qaytarma üçün icazəniz yoxdur — qaytarma kodunu yazın və ya administratora müraciət edin";
const char* const ADMINS_DELETE_ONLY = "Çeki yalnız administrator silə bilər";

namespace {

bool refunding_role(const std::string& role) {
    return std::find(REFUND_ROLES.begin(), REFUND_ROLES.end(), role) != REFUND_ROLES.end();
}

}  // namespace

bool cashiers_return_freely(StoreInterface& store) {
    // Read without a default: a switch never set is not "1".
    return text_of(store.get_meta("cashier_return", nullptr)) == "1" &&
           text_of(store.get_meta("cashier_return_code", nullptr)) != "1";
}

std::string base_role_of(DataStore& store, const std::string& username) {
    if (trim(username).empty()) return "";
    // The service login is settled before the lookup, so it needs no user record.
    if (is_service_name(username)) return "Super";
    const Record user = store.get_user(username);
    if (!user.is_object() || user.empty()) return "";
    return text_of(store.role_base(member(user, "role")));
}

bool may_refund(DataStore& store, const std::string& username) {
    // Without this test a blank name would pass whenever the shop's switch is on.
    if (trim(username).empty()) return false;
    return refunding_role(base_role_of(store, username)) || cashiers_return_freely(store) ||
           store.return_code_granted(username);
}

bool may_delete_sales(DataStore& store, const std::string& username) {
    return refunding_role(base_role_of(store, username));
}

// A counter and not a flag, so nested objects work: the check returns only when the outermost one
// is destroyed, also when an exception ends the operation.
RefundNesting::RefundNesting(DataStore& store) : store_(store) { ++store_.refund_nesting_; }

RefundNesting::~RefundNesting() { --store_.refund_nesting_; }

// The acting user outranks the name the caller passes, which counts only when nobody acts on the
// store.
std::string DataStore::acting_name(const Record& by_user) const {
    if (trim(actor_username_).empty()) return text_of(by_user);
    return trim(actor_full_name_).empty() ? actor_username_ : actor_full_name_;
}

std::pair<std::string, std::string> DataStore::acting_user(const Record& user,
                                                           const Record& username) const {
    if (trim(actor_username_).empty()) return {text_of(user), text_of(username)};
    return {actor_full_name_, actor_username_};
}

void DataStore::grant_return_code() {
    // There is one slot for a grant, so a new one replaces that of another user.
    return_grant_user_ = actor_username_;
    return_grant_until_ = now() + std::chrono::minutes(RETURN_GRANT_MINUTES);
}

bool DataStore::return_code_granted(const std::string& username) const {
    // A used or withdrawn grant leaves an empty name behind; the blank test keeps an empty user
    // name from matching it.
    return !trim(username).empty() && username == return_grant_user_ &&
           now() < return_grant_until_;
}

void DataStore::withdraw_return_code(const std::string& username) {
    if (username == return_grant_user_) return_grant_user_.clear();
}

// The return code is tried last, so a user whom the role or the switch already lets through does
// not spend a code.
DataStore::RefundRight DataStore::checked_refund_right() {
    if (refund_nesting_ > 0 || trim(actor_username_).empty()) return RefundRight::Own;
    if (refunding_role(base_role_of(*this, actor_username_))) return RefundRight::Role;
    if (cashiers_return_freely(*this)) return RefundRight::ShopSwitch;
    if (return_code_granted(actor_username_)) return RefundRight::ReturnCode;
    throw PermissionError(NO_RETURN_RIGHT);
}

void DataStore::refund_done(RefundRight right) {
    if (right == RefundRight::ReturnCode) return_grant_user_.clear();
}

}  // namespace varokan
