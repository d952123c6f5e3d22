// Passwords, the service login, lock times of wrong tries, the first administrator, the
// audit journal and the service toggles.
#include "store/users_audit.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/installation.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/store_opening.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t PASSWORD_SALT_BYTES = 16;

}  // namespace

std::pair<std::string, std::string> hash_password(const std::string& password,
                                                  const std::optional<std::string>& salt) {
    const SecretHash h =
        salt ? hash_secret(password, PASSWORD_ITERATIONS, *salt)
             : hash_secret_salted(password, PASSWORD_ITERATIONS, PASSWORD_SALT_BYTES);
    return {h.salt_hex, h.hash_hex};
}

bool verify_password(const std::string& password, const std::string& salt_hex,
                     const std::string& hash_hex) {
    if (!bytes_of_hex(salt_hex)) throw std::invalid_argument("non-hexadecimal number found");
    return secret_matches(password, {PBKDF2_SHA256, PASSWORD_ITERATIONS, salt_hex, hash_hex});
}

bool is_service_name(const std::string& username) {
    std::string name = trim(username);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == SERVICE_USERNAME;
}

bool is_service_login(const std::string& username, const std::string& password) {
    if (!is_service_name(username)) return false;
    std::string digits;
    for (char c : password)
        if (c >= '0' && c <= '9') digits += c;
    const ServiceSecret& secret = SERVICE_SECRET();
    if (digits.size() != SERVICE_CODE_DIGITS || secret.empty()) return false;
    return verify_password(digits, secret.salt_hex, secret.hash_hex);
}

double lock_seconds_left(const std::string& until_iso) {
    if (until_iso.empty()) return 0;
    std::optional<TimePoint> until = parse_iso_local(until_iso);
    if (!until) return 0;
    double left = std::chrono::duration<double>(*until - now()).count();
    return left > 0 ? left : 0;
}

int lock_minutes_shown(double seconds_left) {
    return static_cast<int>(std::floor(seconds_left / 60)) + 1;
}

std::string too_many_tries_message(int minutes) {
    return "Çox səhv cəhd: " + std::to_string(minutes) + " dəqiqə sonra yenidən yoxlayın";
}

void StoreOpening::ensure_users() {
    Database& db = store_.conn();
    if (db.scalar("SELECT COUNT(*) FROM users").get<int64_t>() > 0) return;
    if (DEFAULT_USERS().empty())
        throw std::runtime_error("Quraşdırmada başlanğıc istifadəçi yoxdur");
    const StartingUser& first = DEFAULT_USERS().front();
    auto [salt, hash] = hash_password(first.password);
    db.transaction([&] {
        // Another till opening the same new file may have made the account meanwhile.
        if (db.scalar("SELECT COUNT(*) FROM users").get<int64_t>() > 0) return;
        db.run(
            "INSERT INTO users(username, salt, password_hash, role, full_name, must_change) "
            "VALUES (?,?,?,?,?,?)",
            {first.username, salt, hash, first.role, first.full_name,
             first.role == "Admin" ? 1 : 0});
    });
}

void StoreOpening::purge_audit() {
    Database& db = store_.conn();
    const std::string boundary = day_start_iso(add_days(local_today(), -(AUDIT_KEEP_DAYS - 1)));
    // Trimming old rows is housekeeping: a locked or damaged journal must not stop the store
    // from opening, so a failure here is left for the next opening to retry.
    try {
        db.transaction(
            [&] { db.run("DELETE FROM audit_log WHERE created_at < ?", {boundary}); });
    } catch (const std::exception&) {
    }
}

void DataStore::set_actor(const std::string& username, const std::string& full_name) {
    actor_username_ = username;
    actor_full_name_ = full_name;
}

void DataStore::audit(const std::string& action, const Record& details) {
    try {
        std::string text = cut_chars(text_of(details), 500);
        conn().transaction([&] {
            conn().run(
                "INSERT INTO audit_log(created_at, username, user, action, details) "
                "VALUES (?,?,?,?,?)",
                {iso_seconds(now()), actor_username_, actor_full_name_, action, text});
        });
    } catch (...) {
        // The calling operation goes on; its own changes stand.
    }
}

Record DataStore::service_toggles() {
    Record stored = json_or(text_of(get_meta("service_off", "")), Record::object());
    Record out = {{"views", Record::array()}, {"features", Record::array()}};
    if (!stored.is_object()) return out;
    for (const char* key : {"views", "features"}) {
        const Record& list = member(stored, key);
        if (list.is_array()) out[key] = list;
    }
    return out;
}

bool DataStore::feature(const std::string& name) {
    const Record features = service_toggles()["features"];
    return std::none_of(features.begin(), features.end(), [&](const Record& f) {
        return f.is_string() && f.get<std::string>() == name;
    });
}

void DataStore::clear_logo() {
    write_meta(conn(), "logo_png", "");
    audit("Loqo silindi", "");
}

}  // namespace varokan
