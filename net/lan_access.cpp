#include "net/lan_access.h"

#include <openssl/crypto.h>
#include <sys/stat.h>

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
    const std::string da = sha256_hex(a), db = sha256_hex(b);
    return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

JoinCodeGuard::JoinCodeGuard(PairingLimits limits) : limits_(limits) {}

void JoinCodeGuard::check(const std::string& address, const std::string& code,
                          const std::string& join_code) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    Tries& t = tries_[address];
    if (t.locked_until > now) throw PermissionError(LOCKED_OUT);
    if (t.locked_until != std::chrono::steady_clock::time_point{}) t = Tries{};
    if (!join_code.empty() && same_secret(code, join_code)) {
        tries_.erase(address);
        return;
    }
    if (++t.wrong >= limits_.max_wrong) t.locked_until = now + limits_.lockout;
    throw PermissionError(WRONG_CODE);
}

DeviceRegistry::DeviceRegistry(std::string path) : path_(std::move(path)) {
    try {
        devices_ = Record::parse(read_file_bytes(path_), nullptr, false);
    } catch (const std::exception&) {
    }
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

void DeviceRegistry::save() const {
    write_file_atomic(path_, devices_.dump(2) + "\n");
    ::chmod(path_.c_str(), 0600);
}

std::string SessionTable::open(const SessionUser& user, const std::string& device_token) {
    const std::string token = new_token();
    std::lock_guard lock(mutex_);
    sessions_[sha256_hex(token)] = Entry{user, sha256_hex(device_token)};
    return token;
}

std::optional<SessionUser> SessionTable::find(const std::string& token,
                                              const std::string& device_token) const {
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sha256_hex(token));
    if (it == sessions_.end() || it->second.device != sha256_hex(device_token)) return std::nullopt;
    return it->second.user;
}

void SessionTable::close(const std::string& token) {
    std::lock_guard lock(mutex_);
    sessions_.erase(sha256_hex(token));
}

}  // namespace varokan::net
