#include "net/offline_login.h"

#include <algorithm>
#include <chrono>

#include "net/offline_call.h"
#include "net/offline_paths.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/refund_rights.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan::net {
namespace {

const char* const LOGIN_LOCK_ACTION = "Giriş bloklandı";

constexpr size_t VERIFIER_SALT_BYTES = 16;

// Wrong passwords of one login name on this till, counted as the server counts them: the
// fifth in a row locks the name for 5 minutes, each further lock twice as long up to 30,
// until a right password. Kept in the box as {fails, locks, until} per lower-cased name.
class LoginLock {
  public:
    LoginLock(OfflineBox& box, const std::string& username)
        : box_(box), name_(username), key_("login_lock:" + pylower(username)),
          entry_(box.kv_get(key_, Record::object())) {
        if (!entry_.is_object()) entry_ = Record::object();
    }

    double seconds_left() const { return lock_seconds_left(text_of(member(entry_, "until"))); }

    void failed() {
        int fails = static_cast<int>(number_of(member(entry_, "fails"))) + 1;
        int locks = static_cast<int>(number_of(member(entry_, "locks")));
        if (fails >= MAX_WRONG_TRIES) {
            const int minutes = std::min(OFFLINE_LOGIN_LOCK_MINUTES << std::min(locks, 8),
                                         OFFLINE_LOGIN_LOCK_MAX_MINUTES);
            entry_["until"] = iso_micro(now() + std::chrono::minutes(minutes));
            ++locks;
            fails = 0;
            BoxLockBook(box_).audit(LOGIN_LOCK_ACTION,
                                    name_ + ": " + std::to_string(MAX_WRONG_TRIES) +
                                        " səhv şifrə cəhdi — " + std::to_string(minutes) +
                                        " dəqiqə");
        }
        entry_["fails"] = fails;
        entry_["locks"] = locks;
        box_.kv_set(key_, entry_);
    }

    void succeeded() {
        if (!entry_.empty()) box_.kv_set(key_, Record::object());
    }

  private:
    OfflineBox& box_;
    std::string name_, key_;
    Record entry_;
};

Record kept_entry(OfflineBox& box, const std::string& username) {
    Record entry = box.kv_get(login_key(username));
    return entry.is_object() && member(entry, "user").is_object() ? entry : Record(nullptr);
}

Record offline_authenticate(OfflineSide& side, const OfflineCall& call) {
    const std::string name = text_of(call_arg(call, 0, "username"));
    const std::string password = text_of(call_arg(call, 1, "password"));
    if (is_service_name(name)) return nullptr;
    const Record entry = kept_entry(side.box(), name);
    // Only names known here are counted, so the box cannot be filled with made-up names.
    if (entry.is_null()) return nullptr;
    LoginLock lock(side.box(), name);
    if (double left = lock.seconds_left(); left > 0)
        throw ValidationError(too_many_tries_message(lock_minutes_shown(left)));
    if (!verifier_matches(entry, password)) {
        lock.failed();
        return nullptr;
    }
    lock.succeeded();
    return entry["user"];
}

// The server refuses a wrong password and a user gone or deactivated alike, so that its
// answer never tells which names exist. A refusal of the very password kept here means the
// server no longer takes it (the password changed, or the user is gone or inactive): the
// kept login goes. A mistyped password leaves it; gone or inactive users are also learnt
// from the user lists and reads below.
void login_refused(OfflineSide& side, const std::string& name, const std::string& password) {
    const Record entry = kept_entry(side.box(), name);
    if (!entry.is_null() && verifier_matches(entry, password)) forget_login(side.box(), name);
}

// The server's answer to a login decides what the till keeps: a user record is kept with a
// new verifier of that password; a refusal is weighed by `login_refused`.
void login_answered(OfflineSide& side, const OfflineCall& call, const Record& result) {
    const std::string name = text_of(call_arg(call, 0, "username"));
    const std::string password = text_of(call_arg(call, 1, "password"));
    if (!result.is_object() || result.empty()) {
        login_refused(side, name, password);
        return;
    }
    if (truth_of(member(result, "service"))) return;
    Record entry = login_verifier(password);
    entry["user"] = result;
    side.box().kv_set(login_key(name), entry);
    LoginLock(side.box(), name).succeeded();
}

bool inactive(const Record& user) {
    return user.is_object() && user.contains("active") && !truth_of(user["active"]);
}

void users_listed(OfflineSide& side, const OfflineCall&, const Record& result) {
    if (!result.is_array()) return;
    for (const Record& user : result)
        if (inactive(user)) forget_login(side.box(), text_of(member(user, "username")));
}

void user_read(OfflineSide& side, const OfflineCall& call, const Record& result) {
    if (result.is_null() || inactive(result))
        forget_login(side.box(), text_of(call_arg(call, 0, "username")));
}

void active_set(OfflineSide& side, const OfflineCall& call, const Record& result) {
    if (!truth_of(call_arg(call, 1, "active")) && !result.is_string())
        forget_login(side.box(), text_of(call_arg(call, 0, "username")));
}

// A password changed from this till: the kept verifier follows the new password.
void password_changed(OfflineSide& side, const OfflineCall& call, const Record& result) {
    if (!truth_of(result)) return;
    const std::string name = text_of(call_arg(call, 0, "username"));
    Record entry = kept_entry(side.box(), name);
    if (entry.is_null()) return;
    Record fresh = login_verifier(text_of(call_arg(call, 1, "new_password")));
    fresh["user"] = entry["user"];
    side.box().kv_set(login_key(name), fresh);
}

}  // namespace

std::string login_key(const std::string& username) { return "auth:" + pylower(username); }

Record verifier_record(const SecretHash& hash) {
    return {{"salt", hash.salt_hex},
            {"hash", hash.hash_hex},
            {"algorithm", hash.algorithm},
            {"rounds", hash.rounds}};
}

Record login_verifier(const std::string& password) {
    return verifier_record(
        hash_secret_salted(password, OFFLINE_LOGIN_ITERATIONS, VERIFIER_SALT_BYTES));
}

bool verifier_matches(const Record& verifier, const std::string& password, int old_rounds) {
    SecretHash kept{PBKDF2_SHA256, old_rounds, text_of(member(verifier, "salt")),
                    text_of(member(verifier, "hash"))};
    if (kept.salt_hex.empty() || kept.hash_hex.empty()) return false;
    if (const Record& algorithm = member(verifier, "algorithm"); !algorithm.is_null())
        kept.algorithm = text_of(algorithm);
    if (const Record& rounds = member(verifier, "rounds"); !rounds.is_null())
        kept.rounds = rounds.is_number_integer() && rounds.get<int64_t>() > 0 &&
                              rounds.get<int64_t>() <= SECRET_HASH_MAX_ROUNDS
                          ? static_cast<int>(rounds.get<int64_t>())
                          : 0;
    return secret_matches(password, kept);
}

Record kept_user(OfflineBox& box, const std::string& username) {
    const Record entry = kept_entry(box, username);
    return entry.is_null() ? entry : entry["user"];
}

void forget_login(OfflineBox& box, const std::string& username) {
    if (!box.kv_get(login_key(username)).is_null()) box.kv_set(login_key(username), nullptr);
}

bool kept_admin(OfflineBox& box, const std::string& username) {
    const std::string role = text_of(member(kept_user(box, username), "role"));
    return std::find(REFUND_ROLES.begin(), REFUND_ROLES.end(), role) != REFUND_ROLES.end();
}

std::string BoxLockBook::text(const std::string& key) {
    return text_of(box_.kv_get("lock:" + key, ""));
}

void BoxLockBook::set(const std::string& key, const std::string& value) {
    box_.kv_set("lock:" + key, value);
}

void BoxLockBook::audit(const std::string& action, const std::string& details) {
    box_.put("audit", Record::array({action}), {{"details", details}});
}

void add_offline_login_paths(OfflinePaths& paths) {
    add_forms(paths,
              {{"authenticate", offline_authenticate}},
              {{"authenticate", login_answered},
               {"list_users", users_listed},
               {"get_user", user_read},
               {"set_active", active_set},
               {"change_password", password_changed}});
}

}  // namespace varokan::net
