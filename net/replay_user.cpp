/*
 * Decides which user a replayed operation runs as when it names someone other than the session's
 * user. Each login records a stamp of the user's state per device, kept in a JSON file. A replay
 * is let through only if that device knows the user and the recorded stamp still equals the one
 * computed now. A return code sent along is checked for that caller and withdrawn when its guard
 * object ends.
 */
#include "net/replay_user.h"

#include <sys/stat.h>

#include "net/lan_link.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/refund_rights.h"
#include "store/store_interface.h"

namespace varokan::net {

namespace {

constexpr const char* NOT_REPLAYED = "Bu əməliyyat növbədəki əməliyyat kimi icra olunmur: ";

// The users of one computer as a file of before kept them (a list of names): known, with no
// stamp of their login.
Record names_to_stamps(const Record& names) {
    // An empty stamp never equals a current one, because replay_user refuses an empty current
    // stamp first. These users are therefore known, yet must log in again before their operations
    // are replayed.
    Record out = Record::object();
    if (!names.is_array()) return out;
    for (const Record& n : names)
        if (!text_of(n).empty()) out[text_of(n)] = "";
    return out;
}

bool replayed_operation(const std::string& operation) {
    return QUEUED_AS_USER.count(operation) || OFFLINE_QUEUE.count(operation);
}

// The caller of `username` as the store holds the user now, base role and all.
Caller stored_caller(StoreInterface& store, Record user) {
    user["role"] = store.role_base(member(user, "role"));
    return caller_of_login(user);
}

}  // namespace

// Gives an empty string for an empty name, and for a store other than DataStore also when the user
// is missing or inactive. There the digest covers the role and its base role, so changing either
// one makes recorded stamps stale.
std::string login_stamp(StoreInterface& store, const std::string& username) {
    if (username.empty()) return "";
    if (auto* own = dynamic_cast<DataStore*>(&store)) return own->login_stamp(username);
    const Record user = store.get_user(username);
    if (!user.is_object() || !truth_of(member(user, "active"))) return "";
    return sha256_hex(Record::array({member(user, "role"), store.role_base(member(user, "role"))}).dump());
}

DeviceUsers::DeviceUsers(std::string path) : path_(std::move(path)) {
    Record stored;
    try {
        stored = Record::parse(read_file_bytes(path_), nullptr, false);
    } catch (const std::exception&) {
    }
    // A file that cannot be read or does not hold an object leaves no known users, so replays for
    // another user are refused until that user logs in again.
    users_ = Record::object();
    if (!stored.is_object()) return;
    for (const auto& [device, users] : stored.items())
        users_[device] = users.is_object() ? users : names_to_stamps(users);
}

// Takes no lock itself; logged_in calls it with the mutex held.
void DeviceUsers::save() const {
    write_file_atomic(path_, users_.dump(2) + "\n");
    ::chmod(path_.c_str(), 0600);
}

void DeviceUsers::logged_in(const std::string& device, const std::string& username,
                            const std::string& stamp) {
    if (device.empty() || username.empty()) return;
    std::lock_guard lock(mutex_);
    Record& users = users_[device];
    if (!users.is_object()) users = Record::object();
    // An unchanged stamp returns here, so repeated logins do not rewrite the file.
    if (users.contains(username) && text_of(users[username]) == stamp) return;
    users[username] = stamp;
    save();
}

void DeviceUsers::password_changed(const std::string& device, const std::string& username,
                                   const std::string& stamp) {
    // Only a user already known on the device gets the new stamp; a password change alone does not
    // make anyone known there. The lock inside knows is released before logged_in takes it again.
    if (knows(device, username)) logged_in(device, username, stamp);
}

bool DeviceUsers::knows(const std::string& device, const std::string& username) const {
    std::lock_guard lock(mutex_);
    return member(users_, device).contains(username);
}

std::string DeviceUsers::stamp(const std::string& device, const std::string& username) const {
    std::lock_guard lock(mutex_);
    return text_of(member(member(users_, device), username));
}

SessionUser replay_user(StoreInterface& store, const DeviceUsers& known, const SessionUser& session,
                        const std::string& operation, const Record& by) {
    // Without a named user, or with the session's own name, the session is returned unchanged and
    // no stamp is compared.
    if (!by.is_object()) return session;
    if (!replayed_operation(operation)) throw PermissionError(NOT_REPLAYED + operation);
    const std::string name = text_of(member(by, "username"));
    if (name.empty() || name == session.caller.username) return session;
    if (!session.caller.logged_in()) throw PermissionError(NOT_REPLAYED + operation);
    if (!known.knows(session.device, name))
        throw PermissionError("Növbədəki əməliyyatın istifadəçisi (" + name +
                              ") bu kompüterdə serverlə daxil olmayıb");
    const std::string now_stamp = login_stamp(store, name);
    if (now_stamp.empty()) throw PermissionError("İstifadəçi aktiv deyil: " + name);
    if (now_stamp != known.stamp(session.device, name))
        throw PermissionError("Növbədəki əməliyyatın istifadəçisinin (" + name +
                              ") parolu, rolu və ya hüquqları dəyişib: o, bu kompüterdə "
                              "yenidən daxil olmalıdır");
    // The copy keeps the session's other fields, such as its device, and replaces the caller, full
    // name and stamp with the named user's.
    SessionUser as = session;
    const Record user = store.get_user(name);
    as.caller = stored_caller(store, user);
    as.full_name = text_of(member(user, "full_name"));
    as.stamp = now_stamp;
    // A cashier's session cannot send an administrator's queued operation, even when the
    // administrator's stamp matches.
    if (as.caller.is_admin() && !session.caller.is_admin())
        throw PermissionError("Administratorun (" + name +
                              ") növbədəki əməliyyatı yalnız administrator daxil olanda göndərilir");
    return as;
}

ReplayedReturnCode::ReplayedReturnCode(StoreInterface& store, const Caller& caller,
                                       const Record& by)
    : store_(store) {
    const Record& code = member(by, "return_code");
    if (code.is_null()) return;
    const Record checked = call_operation(store, caller, "check_return_attempt",
                                          Record::array({code}), Record::object());
    // The answer is read as an array of a verdict and a reason: [false, "x"] raises x, while
    // [false] alone raises the general refusal.
    if (!checked.is_array() || checked.empty() || checked[0] != Record(true)) {
        const std::string why = checked.is_array() && checked.size() > 1 ? text_of(checked[1]) : "";
        throw PermissionError(why.empty() ? NO_RETURN_RIGHT : why);
    }
    // Set only after the check passes, so the destructor withdraws nothing when no code was given.
    username_ = caller.username;
}

ReplayedReturnCode::~ReplayedReturnCode() {
    if (username_.empty()) return;
    if (auto* own = dynamic_cast<DataStore*>(&store_)) own->withdraw_return_code(username_);
}

}  // namespace varokan::net
