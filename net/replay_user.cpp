#include "net/replay_user.h"

#include <sys/stat.h>

#include "store/data_store.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/refund_rights.h"
#include "store/store_interface.h"

namespace varokan::net {

DeviceUsers::DeviceUsers(std::string path) : path_(std::move(path)) {
    try {
        users_ = Record::parse(read_file_bytes(path_), nullptr, false);
    } catch (const std::exception&) {
    }
    if (!users_.is_object()) users_ = Record::object();
}

void DeviceUsers::logged_in(const std::string& device, const std::string& username) {
    if (device.empty() || username.empty()) return;
    std::lock_guard lock(mutex_);
    Record& names = users_[device];
    if (!names.is_array()) names = Record::array();
    for (const Record& n : names)
        if (text_of(n) == username) return;
    names.push_back(username);
    write_file_atomic(path_, users_.dump(2) + "\n");
    ::chmod(path_.c_str(), 0600);
}

bool DeviceUsers::knows(const std::string& device, const std::string& username) const {
    std::lock_guard lock(mutex_);
    const Record& names = member(users_, device);
    if (!names.is_array()) return false;
    for (const Record& n : names)
        if (text_of(n) == username) return true;
    return false;
}

SessionUser replay_user(StoreInterface& store, const DeviceUsers& known, const SessionUser& session,
                        const Record& by) {
    const std::string name = text_of(member(by, "username"));
    if (name.empty() || name == session.caller.username) return session;
    if (!known.knows(session.device, name))
        throw PermissionError("Növbədəki əməliyyatın istifadəçisi (" + name +
                              ") bu kompüterdə serverlə daxil olmayıb");
    const Record user = store.get_user(name);
    if (!user.is_object() || !truth_of(member(user, "active")))
        throw PermissionError("İstifadəçi aktiv deyil: " + name);
    SessionUser as = session;
    as.caller = caller_of_login(user);
    as.full_name = text_of(member(user, "full_name"));
    return as;
}

ReplayedReturnCode::ReplayedReturnCode(StoreInterface& store, const Caller& caller,
                                       const Record& by)
    : store_(store) {
    const Record& code = member(by, "return_code");
    if (code.is_null()) return;
    const Record checked = call_operation(store, caller, "check_return_attempt",
                                          Record::array({code}), Record::object());
    if (!checked.is_array() || checked.empty() || checked[0] != Record(true)) {
        const std::string why = checked.is_array() && checked.size() > 1 ? text_of(checked[1]) : "";
        throw PermissionError(why.empty() ? NO_RETURN_RIGHT : why);
    }
    username_ = caller.username;
}

ReplayedReturnCode::~ReplayedReturnCode() {
    if (username_.empty()) return;
    if (auto* own = dynamic_cast<DataStore*>(&store_)) own->withdraw_return_code(username_);
}

}  // namespace varokan::net
