/*
 * Keeps the list of paired phones and the users' PINs in the store's meta values, and answers what
 * a phone user may do. A change to the list reads it whole, edits the copy and writes all of it
 * back, so two changes must not interleave. A phone is recognised by hashing the key it presents
 * and comparing digests, since the key itself is not stored. PIN login, the later check of the
 * user and the user list hand out the same small user record. The removal watches are process-wide
 * state under their own mutex, apart from the store.
 */
#include "store/phone_devices.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <stdexcept>

#include <openssl/crypto.h>

#include "store/clock.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan {

namespace {

constexpr const char* DEVICES_KEY = "mobile_devices";
// Goes in front of the digits both when a PIN is hashed and when it is verified. Changing it makes
// the PINs already stored fail to verify.
constexpr const char* PIN_PREFIX = "kq-pin:";
constexpr const char* AUDIT_ACTION = "Mobil kassa";
constexpr size_t MAX_DEVICES = 99;

std::string pin_key(const std::string& username) { return "mpin:" + username; }

void save_devices(StoreInterface& store, const Records& devs) {
    store.set_meta(DEVICES_KEY, Record(devs).dump());
}

// Takes the record by value, so the digest is erased from a copy and the caller's list can still
// be saved with it.
Record without_hash(Record dev) {
    dev.erase("hash");
    return dev;
}

// Equal digests, compared in a time that does not depend on where they differ.
bool same_digest(const std::string& a, const std::string& b) {
    // The sizes are compared first because CRYPTO_memcmp reads the given length from both buffers.
    // A record without a digest therefore fails here, its empty text being shorter than a SHA-256
    // digest.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool digits_only(const std::string& s) {
    // True for an empty string too, so the caller tests for emptiness itself. The lambda takes
    // unsigned char because isdigit is undefined for negative values, which UTF-8 bytes can be as
    // plain char.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The role handed out is the base role the store gives for the user's role, not the role as
// written in the user record.
Record phone_user(StoreInterface& store, const Record& user) {
    return {{"username", field(user, "username")},
            {"full_name", field(user, "full_name")},
            {"role", text_of(store.role_base(member(user, "role")))}};
}

bool is_active(const Record& user) { return truth_of(member(user, "active")); }

bool list_holds(const Record& list, const std::string& value) {
    // A value that is not a list holds nothing, so a right looked up in a missing list is refused.
    if (!list.is_array()) return false;
    for (const Record& v : list)
        if (text_of(v) == value) return true;
    return false;
}

struct RemovalWatches {
    std::mutex mutex;
    std::map<int, std::function<void(const std::string&)>> watches;
    int next = 0;
};

RemovalWatches& removal_watches() {
    static RemovalWatches w;
    return w;
}

// Copies the callbacks under the lock and calls them after it is released, so a watch may itself
// add or end a watch without deadlocking on the mutex. A watch ended between the copy and the call
// is still called that once.
void tell_removed(const std::string& dev_id) {
    std::vector<std::function<void(const std::string&)>> due;
    {
        RemovalWatches& w = removal_watches();
        std::lock_guard guard(w.mutex);
        for (const auto& [id, watch] : w.watches) due.push_back(watch);
    }
    for (const auto& watch : due) watch(dev_id);
}

}  // namespace

int watch_device_removals(std::function<void(const std::string&)> watch) {
    RemovalWatches& w = removal_watches();
    std::lock_guard guard(w.mutex);
    // The counter is raised before use, so the first id is 1 and an id is not handed out again
    // after its watch ends.
    w.watches[++w.next] = std::move(watch);
    return w.next;
}

void end_device_removal_watch(int id) {
    RemovalWatches& w = removal_watches();
    std::lock_guard guard(w.mutex);
    w.watches.erase(id);
}

Records mobile_devices(StoreInterface& store) {
    const std::string text = text_of(store.get_meta(DEVICES_KEY, ""));
    Records out;
    if (text.empty()) return out;
    // Parsing with exceptions off gives a discarded value for broken text. That is not an array,
    // so the next line turns it into an empty list.
    const Record parsed = Record::parse(text, nullptr, false);
    if (!parsed.is_array()) return out;
    // Entries that are no object or have no id are left out here, and so vanish from the stored
    // value at the next save.
    for (const Record& d : parsed)
        if (d.is_object() && !field(d, "id").empty()) out.push_back(d);
    return out;
}

Records mobile_devices_shown(StoreInterface& store) {
    Records out;
    for (const Record& d : mobile_devices(store)) out.push_back(without_hash(d));
    return out;
}

std::pair<Record, std::string> mobile_add_device(StoreInterface& store, const Record& info) {
    Records devs = mobile_devices(store);
    std::string name;
    // Takes the lowest free number: with "Telefon 1" and "Telefon 3" in the list the new phone
    // becomes "Telefon 2". The name stays empty only when all 99 candidates are in use.
    for (size_t n = 1; n <= MAX_DEVICES && name.empty(); ++n) {
        const std::string candidate = "Telefon " + std::to_string(n);
        const bool taken = std::any_of(devs.begin(), devs.end(), [&](const Record& d) {
            return field(d, "name") == candidate;
        });
        if (!taken) name = candidate;
    }
    if (name.empty()) throw std::runtime_error("99 telefon artıq qoşulub");
    // The plain key lives only in this call and its return value; the record gets the digest, so a
    // lost key cannot be read back and the phone has to be paired again.
    const std::string key = random_hex(24);
    const Record dev{{"id", uid()},
                     {"name", name},
                     {"hash", sha256_hex(key)},
                     {"info", cut_chars(text_of(info), 80)},
                     {"added", iso_seconds(now())},
                     {"last", ""}};
    devs.push_back(dev);
    save_devices(store, devs);
    store.audit(AUDIT_ACTION, "yeni telefon qoşuldu: " + name + " (" + field(dev, "info") + ")");
    return {without_hash(dev), key};
}

std::optional<Record> mobile_check_device(StoreInterface& store, const std::string& key) {
    const std::string digest = sha256_hex(key);
    std::optional<Record> found;
    // Goes on through the whole list after a match, so the time taken does not tell where the
    // device stands. The first match is the one kept.
    for (const Record& d : mobile_devices(store))
        if (same_digest(field(d, "hash"), digest) && !found) found = without_hash(d);
    return found;
}

void mobile_touch_device(StoreInterface& store, const std::string& dev_id, const std::string& user) {
    Records devs = mobile_devices(store);
    for (Record& d : devs)
        if (field(d, "id") == dev_id) {
            d["last"] = iso_seconds(now());
            d["user"] = user;
        }
    save_devices(store, devs);
}

bool mobile_remove_device(StoreInterface& store, const std::string& dev_id) {
    Records kept;
    // Stays empty when no record has the id, which is how an unknown device is told from one whose
    // name is empty.
    std::optional<std::string> removed;
    for (const Record& d : mobile_devices(store)) {
        if (field(d, "id") != dev_id)
            kept.push_back(d);
        else if (!removed)
            removed = field(d, "name");
    }
    save_devices(store, kept);
    if (!removed) return false;
    // The list is saved before the watchers are told, so a watcher that reads it no longer finds
    // the device.
    tell_removed(dev_id);
    store.audit(AUDIT_ACTION, "telefon silindi: " + *removed);
    return true;
}

std::optional<std::string> mobile_rename_device(StoreInterface& store, const std::string& dev_id,
                                                const Record& name) {
    // Trimmed and cut before the comparison, so the name tested for duplicates is exactly the one
    // stored. A device may be given its own present name again, as its id is left out of the test.
    const std::string wanted = cut_chars(trim(text_of(name)), 30);
    Records devs = mobile_devices(store);
    const bool taken = std::any_of(devs.begin(), devs.end(), [&](const Record& d) {
        return field(d, "name") == wanted && field(d, "id") != dev_id;
    });
    if (wanted.empty() || taken) return std::string("Ad boş və ya təkrar ola bilməz");
    for (Record& d : devs)
        if (field(d, "id") == dev_id) d["name"] = wanted;
    save_devices(store, devs);
    return std::nullopt;
}

std::optional<std::string> set_mobile_pin(StoreInterface& store, const std::string& username,
                                          const Record& pin) {
    const std::string digits = trim(text_of(pin));
    // The size in bytes equals the number of digits here, because anything but digits has already
    // been refused: "123" and "1234567" fail, "1234" passes.
    if (!digits.empty() && (!digits_only(digits) || digits.size() < 4 || digits.size() > 6))
        return std::string("PIN 4–6 rəqəm olmalıdır");
    // Stays empty when the PIN is cleared. Empty text under the key is what mobile_pin_set and
    // mobile_login read as no PIN.
    std::string stored;
    if (!digits.empty()) {
        const auto [salt, hash] = hash_password(PIN_PREFIX + digits);
        stored = salt + "$" + hash;
    }
    store.set_meta(pin_key(username), stored);
    store.audit(AUDIT_ACTION, username + ": PIN " + (digits.empty() ? "silindi" : "təyin edildi"));
    return std::nullopt;
}

bool mobile_pin_set(StoreInterface& store, const std::string& username) {
    return !text_of(store.get_meta(pin_key(username), "")).empty();
}

std::optional<Record> mobile_login(StoreInterface& store, const std::string& username,
                                   const std::string& pin) {
    const std::string stored = text_of(store.get_meta(pin_key(username), ""));
    const Record user = store.get_user(username);
    // The first "$" parts salt from hash, so the salt must not contain one. A stored value without
    // it is refused like a wrong PIN.
    const size_t cut = stored.find('$');
    if (stored.empty() || !user.is_object() || !is_active(user) || cut == std::string::npos)
        return std::nullopt;
    if (!verify_password(PIN_PREFIX + pin, stored.substr(0, cut), stored.substr(cut + 1)))
        return std::nullopt;
    return phone_user(store, user);
}

std::optional<Record> mobile_active_user(StoreInterface& store, const std::string& username) {
    if (username.empty()) return std::nullopt;
    const Record user = store.get_user(username);
    if (!user.is_object() || !is_active(user)) return std::nullopt;
    return phone_user(store, user);
}

Records mobile_users(StoreInterface& store) {
    Records out;
    for (const Record& u : store.list_users())
        if (is_active(u) && mobile_pin_set(store, field(u, "username")))
            out.push_back(phone_user(store, u));
    return out;
}

bool mobile_can_price(StoreInterface& store, const std::string& username) {
    const Record user = store.get_user(username);
    if (!user.is_object()) return false;
    const std::string base = text_of(store.role_base(member(user, "role")));
    if (base == "Admin" || base == "Super") return true;
    // Other roles need the right in their own permission list.
    return list_holds(store.user_perms(username), "product_edit");
}

bool mobile_can_receive(StoreInterface& store, const std::string& username) {
    const Record user = store.get_user(username);
    if (!user.is_object() || !is_active(user)) return false;
    const std::string role = field(user, "role");
    const std::string base = text_of(store.role_base(role));
    if (base == "Admin" || base == "Super") return true;
    // A view listed in the service toggles is closed to the roles that get this far; Admin and
    // Super have already been let through above.
    if (list_holds(member(store.service_toggles(), "views"), "receiving")) return false;
    const Record views = store.role_views(role.empty() ? base : role);
    // Without a stored view list for the role, only the Operator base role may receive. An empty
    // list is still a list and refuses.
    if (!views.is_array()) return base == "Operator";
    return list_holds(views, "receiving");
}

}  // namespace varokan
