#include "net/client_local_settings.h"

#include "devices/fiscal/secret_box.h"
#include "net/client_secrets.h"
#include "net/lan_link.h"
#include "net/network_config.h"

#include <stdexcept>

namespace varokan::net {

namespace {

constexpr const char* LOCAL_KEY = "local";
constexpr const char* SETTING_PREFIX = "setting:";
const NameSet SECRET_KEYS = {"fiscal_pass", "fiscal_token", "chat_token"};

bool is_secret(const std::string& key, const Record& value) {
    return SECRET_KEYS.count(key) && value.is_string() && !value.get_ref<const std::string&>().empty();
}

}  // namespace

ClientLocalSettings::ClientLocalSettings() {
    const Record cfg = load_config();
    const Record& stored = member(cfg, LOCAL_KEY);
    if (!stored.is_object()) return;
    const auto box = client_secret_box();
    for (const auto& [key, value] : stored.items()) {
        if (!is_secret(key, value)) {
            local_[key] = value;
            continue;
        }
        try {
            local_[key] = box->open(value.get<std::string>());
        } catch (const std::exception&) {
            // Sealed by another installation: the setting has to be written again here.
        }
    }
}

bool ClientLocalSettings::is_local_meta(const std::string& key) { return LOCAL_META.count(key) > 0; }

Record ClientLocalSettings::get(const std::string& key, const Record& fallback) const {
    std::lock_guard lock(mutex_);
    return local_.contains(key) ? local_[key] : fallback;
}

void ClientLocalSettings::set(const std::string& key, const Record& value) {
    std::lock_guard lock(mutex_);
    local_[key] = value;
    save_locked();
}

Record ClientLocalSettings::overlay(const Record& settings) const {
    Record out = settings.is_object() ? settings : Record::object();
    std::lock_guard lock(mutex_);
    for (const std::string& key : LOCAL_SETTINGS) {
        const std::string kept = SETTING_PREFIX + key;
        out[key] = local_.contains(kept) ? local_[kept] : Record("");
    }
    return out;
}

Record ClientLocalSettings::take_local_fields(const Record& data) {
    Record rest = data.is_object() ? data : Record::object();
    std::lock_guard lock(mutex_);
    for (const std::string& key : LOCAL_SETTINGS) {
        if (!rest.contains(key)) continue;
        local_[SETTING_PREFIX + key] = rest[key];
        rest.erase(key);
    }
    save_locked();
    return rest;
}

// The whole record over the file's "local", the secrets sealed; other keys as on disk.
void ClientLocalSettings::save_locked() {
    const auto box = client_secret_box();
    Record stored = Record::object();
    for (const auto& [key, value] : local_.items())
        stored[key] = is_secret(key, value) ? Record(box->seal(value.get<std::string>())) : value;
    if (!set_config_value(LOCAL_KEY, stored))
        throw std::runtime_error("Bu kompüterin ayarları şəbəkə faylına yazılmadı");
}

}  // namespace varokan::net
