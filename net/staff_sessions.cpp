/*
 * Ties each staff session opened over the network to the computer that opened it. before_call runs
 * ahead of the store call and may rewrite its arguments or refuse it; after_call then records a
 * login's token or drops a logout's. Tokens are kept as SHA-256 digests, in memory and in the file
 * alike, so a lookup must hash the presented token first.
 */
#include "net/staff_sessions.h"

#include <algorithm>
#include <set>

#include "net/kept_records_file.h"
#include "store/digest.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::net {

namespace {

constexpr const char* STAFF_LOGIN = "rs_staff_login";
constexpr const char* STAFF_LOGOUT = "rs_staff_logout";
constexpr const char* STAFF_PARAM = "staff";
constexpr const char* TERM_PARAM = "term";
constexpr size_t TERMINAL_DIGITS = 12;
constexpr const char* SESSION_ELSEWHERE = "PIN sessiyası bitib: PIN kodla yenidən daxil olun";

// Operations whose answers carry the staff's PIN salts and hashes: a four-digit PIN behind
// them is found by trying every one, so they never run for another computer.
const std::set<std::string> PIN_DATA_OPERATIONS = {"rs_staff_auth_data"};

// The shared operations are searched first, then those of the store's own edition.
const ops::OpSpec* operation_of(StoreInterface& store, const std::string& name) {
    const ops::OpSpec* op = find_operation(name);
    return op ? op : store.edition_operation(name);
}

// The staff argument of a call as bound to its parameters; null when the operation has
// none, or when the arguments do not fit (the call itself then fails as it should).
Record staff_argument(const ops::OpSpec& op, const Record& args, const Record& kwargs) {
    // Binding puts the arguments in parameter order, so the staff record is found at its
    // parameter's index whether it was passed by position or by name.
    for (size_t i = 0; i < op.params.size(); ++i) {
        if (op.params[i].name != STAFF_PARAM) continue;
        try {
            return bind_arguments(op, args, kwargs)[i];
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return nullptr;
}

std::string token_of(const Record& staff) {
    const Record& token = member(staff, "token");
    return token.is_string() ? token.get<std::string>() : "";
}

}  // namespace

StaffSessions::StaffSessions(std::string path) : path_(std::move(path)) { load(); }

void StaffSessions::load() {
    const Record stored = load_kept_records(path_);
    for (const auto& [digest, e] : stored.items()) {
        const std::string device = text_of(member(e, "device"));
        if (device.empty()) continue;
        const Record& order = member(e, "opened");
        const uint64_t opened = order.is_number_unsigned() ? order.get<uint64_t>() : 0;
        // Resuming from the highest stored number makes sessions opened after a restart count as
        // newer than the loaded ones. An entry without a number gets 0 and so ranks as oldest.
        opened_ = std::max(opened_, opened);
        owner_[digest] = Owner{device, opened};
    }
}

void StaffSessions::save() const {
    if (path_.empty()) return;
    Record out = Record::object();
    for (const auto& [digest, o] : owner_) out[digest] = Record{{"device", o.device}, {"opened", o.opened}};
    save_kept_records(path_, out);
}

// The first 12 digits of the device digest serve as the name, so a computer gets the same terminal
// at each login.
std::string StaffSessions::terminal_of(const std::string& device) {
    return "lan-" + device.substr(0, TERMINAL_DIGITS);
}

void StaffSessions::before_call(StoreInterface& store, const std::string& name, Record& args,
                                Record& kwargs, const std::string& device) const {
    if (PIN_DATA_OPERATIONS.count(name))
        throw PermissionError("Bu əməliyyat şəbəkədən icra olunmur: " + name);
    if (name == STAFF_LOGIN) {
        // Later positional arguments are dropped so that a terminal passed by position cannot
        // clash with the one set by name: [x, "t9"] becomes [x] with term "lan-…".
        if (args.is_array() && args.size() > 1) args.erase(args.begin() + 1, args.end());
        if (!kwargs.is_object()) kwargs = Record::object();
        kwargs[TERM_PARAM] = terminal_of(device);
        return;
    }
    const ops::OpSpec* op = operation_of(store, name);
    if (!op) return;
    const std::string token = token_of(staff_argument(*op, args, kwargs));
    if (token.empty()) return;  // the store refuses a staff record without its session
    auto it = owner_.find(sha256_hex(token));
    // A token with no recorded owner is refused just like one opened on another computer, so a
    // dropped entry means a new PIN login.
    if (it == owner_.end() || it->second.device != device) throw PermissionError(SESSION_ELSEWHERE);
}

void StaffSessions::after_call(const std::string& name, const Record& args, const Record& kwargs,
                               const Record& result, const std::string& device) {
    if (name == STAFF_LOGIN) {
        const std::string token = token_of(result);
        if (token.empty()) return;
        // Numbered before the trim, so the new session is the newest and older ones go first.
        owner_[sha256_hex(token)] = Owner{device, ++opened_};
        drop_first_opened(owner_, MAX_KEPT);
        save();
        return;
    }
    if (name != STAFF_LOGOUT) return;
    // The logout's staff record may come as the first positional argument or by name. The file is
    // rewritten only if an owner was really removed.
    Record staff = args.is_array() && !args.empty() ? args[0] : member(kwargs, STAFF_PARAM);
    if (const std::string token = token_of(staff); !token.empty() && owner_.erase(sha256_hex(token)))
        save();
}

}  // namespace varokan::net
