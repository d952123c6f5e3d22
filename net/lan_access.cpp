/*
 * Decides who gets in by three separate tables: wrong join codes by address, paired devices, and
 * sessions tied to a device. Pairing and login hand out a random token and store only its SHA-256
 * digest, so each later lookup hashes the token it is given and searches by that. Devices and
 * sessions are loaded on construction and written out whole after a change; the counts of wrong
 * codes live in memory only.
 */
#include "net/lan_access.h"

#include <openssl/crypto.h>
#include <sys/stat.h>

#include <algorithm>

#include "net/kept_records_file.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/file_bytes.h"

namespace varokan::net {

namespace {

constexpr const char* WRONG_CODE = "Birləşmə kodu səhvdir";
constexpr const char* LOCKED_OUT =
    "Çox sayda səhv birləşmə kodu: bu kompüter bir neçə dəqiqəlik bağlandı, sonra yenidən "
    "cəhd edin";

}  // namespace

std::string new_token() { return hex_of(random_bytes(32)); }

bool same_secret(const std::string& a, const std::string& b) {
    // Both digests have the same length whatever the texts, so the comparison can read da.size()
    // bytes from each.
    const std::string da = sha256_hex(a), db = sha256_hex(b);
    return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

JoinCodeGuard::JoinCodeGuard(PairingLimits limits) : limits_(limits) {}

void JoinCodeGuard::check(const std::string& address, const std::string& code,
                          const std::string& join_code) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    Tries& t = tries_[address];
    // Tested before the code itself, so tries made during a lockout are neither counted nor able
    // to prolong it.
    if (t.locked_until > now) throw PermissionError(LOCKED_OUT);
    // A lock time that is set but past means the lockout has ended. The count starts again from
    // zero; otherwise it would still stand at the limit and a single wrong code would lock the
    // address again.
    if (t.locked_until != std::chrono::steady_clock::time_point{}) t = Tries{};
    // While no join code is set nothing matches, not even an empty code, and the try counts as
    // wrong.
    if (!join_code.empty() && same_secret(code, join_code)) {
        tries_.erase(address);
        return;
    }
    // With the default limit of 5, the fifth wrong code sets the lock but is still answered as a
    // wrong code; the sixth try gets the lockout text.
    if (++t.wrong >= limits_.max_wrong) t.locked_until = now + limits_.lockout;
    throw PermissionError(WRONG_CODE);
}

DeviceRegistry::DeviceRegistry(std::string path) : path_(std::move(path)) {
    try {
        devices_ = Record::parse(read_file_bytes(path_), nullptr, false);
    } catch (const std::exception&) {
    }
    // Covers a file that could not be read, was not JSON or held something else: the registry then
    // starts with no devices.
    if (!devices_.is_object()) devices_ = Record::object();
}

std::string DeviceRegistry::pair(const std::string& machine, const std::string& address) {
    const std::string token = new_token();
    std::lock_guard lock(mutex_);
    devices_[sha256_hex(token)] = {{"machine", machine}, {"ip", address},
                                   {"paired_at", iso_seconds(now())}};
    save();
    return token;
}

bool DeviceRegistry::known(const std::string& token) const {
    if (token.empty()) return false;
    std::lock_guard lock(mutex_);
    return devices_.contains(sha256_hex(token));
}

// Takes no lock itself: pair calls it with the mutex held, and locking that mutex again here would
// deadlock.
void DeviceRegistry::save() const {
    write_file_atomic(path_, devices_.dump(2) + "\n");
    ::chmod(path_.c_str(), 0600);
}

SessionTable::SessionTable(std::string path) : path_(std::move(path)) { load(); }

// A damaged or missing file gives no sessions: their users log in again, as do the users of
// sessions kept without the stamp of their login.
void SessionTable::load() {
    const Record stored = load_kept_records(path_);
    for (const auto& [digest, e] : stored.items()) {
        if (!e.is_object() || text_of(member(e, "username")).empty() ||
            text_of(member(e, "stamp")).empty())
            continue;
        Entry entry;
        entry.user.caller.username = text_of(e["username"]);
        entry.user.caller.admin = truth_of(member(e, "admin"));
        entry.user.caller.service = truth_of(member(e, "service"));
        entry.user.full_name = text_of(member(e, "full_name"));
        entry.user.stamp = text_of(e["stamp"]);
        entry.device = text_of(member(e, "device"));
        entry.user.device = entry.device;
        // An entry without a usable number gets 0 and so is among the first to be dropped.
        const Record& order = member(e, "opened");
        entry.opened = order.is_number_unsigned() ? order.get<uint64_t>() : 0;
        // Numbering goes on from the highest one kept: after 7 and 12 the next session gets 13.
        // Starting again at 1 would make new logins look oldest and drop them first.
        opened_ = std::max(opened_, entry.opened);
        sessions_[digest] = std::move(entry);
    }
}

// Runs under the mutex its callers already hold.
void SessionTable::save() const {
    if (path_.empty()) return;
    Record out = Record::object();
    for (const auto& [digest, e] : sessions_)
        out[digest] = Record{{"username", e.user.caller.username},
                             {"admin", e.user.caller.admin},
                             {"service", e.user.caller.service},
                             {"full_name", e.user.full_name},
                             {"stamp", e.user.stamp},
                             {"device", e.device},
                             {"opened", e.opened}};
    // The sessions hold for this run when the file cannot be written; the next login writes it.
    save_kept_records(path_, out);
}

void SessionTable::drop_oldest() {
    drop_first_opened(sessions_, MAX_KEPT);
}

std::string SessionTable::open(const SessionUser& user, const std::string& device_token) {
    const std::string token = new_token();
    std::lock_guard lock(mutex_);
    // The new session has the highest number when the oldest are dropped, so it is not the one
    // removed by its own opening.
    sessions_[sha256_hex(token)] = Entry{user, sha256_hex(device_token), ++opened_};
    drop_oldest();
    save();
    return token;
}

std::optional<SessionUser> SessionTable::find(const std::string& token,
                                              const std::string& device_token) const {
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sha256_hex(token));
    // A token used from another device gets the same empty answer as an unknown one, and the
    // session stays open for its own device.
    if (it == sessions_.end() || it->second.device != sha256_hex(device_token)) return std::nullopt;
    return it->second.user;
}

void SessionTable::close(const std::string& token) {
    std::lock_guard lock(mutex_);
    // An unknown token changes nothing, so the file is not rewritten.
    if (sessions_.erase(sha256_hex(token))) save();
}

void SessionTable::restamp(const std::string& token, const std::string& stamp) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sha256_hex(token));
    // An equal stamp needs no write either.
    if (it == sessions_.end() || it->second.user.stamp == stamp) return;
    it->second.user.stamp = stamp;
    save();
}

}  // namespace varokan::net
