// Password hashing, the service login, the limits on wrong tries and the audit journal's
// helpers shared by the store.
//
// Threads: any thread; pure functions (the service login reads the installation's values, fixed
// at start-up).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/clock.h"

namespace varokan {

constexpr int AUDIT_KEEP_DAYS = 7;
constexpr int PASSWORD_ITERATIONS = 200000;
constexpr size_t MIN_PASSWORD_LEN = 4;

// Login name of the technician's service login; it has no row in `users`, and no user or
// role may take it in any letter case.
inline constexpr const char* SERVICE_USERNAME = "SV";
constexpr size_t SERVICE_CODE_DIGITS = 8;

// The till operation codes: kind and title, in this order.
extern const std::vector<std::pair<std::string, std::string>> POS_CODE_KINDS;

// PBKDF2-HMAC-SHA256 of the UTF-8 password; a new random salt when none is given.
// Returns (salt hex, hash hex).
std::pair<std::string, std::string> hash_password(
    const std::string& password, const std::optional<std::string>& salt = std::nullopt);
// Compares in constant time. A salt that is not hexadecimal throws std::invalid_argument.
bool verify_password(const std::string& password, const std::string& salt_hex,
                     const std::string& hash_hex);

// Is `username`, trimmed and in upper case, the service login's name?
bool is_service_name(const std::string& username);
// The service login: the reserved name and exactly eight digits (anything else typed in
// the password is dropped) that match this installation's hashed service code.
bool is_service_login(const std::string& username, const std::string& password);

// Limits on wrong tries of passwords and codes: after MAX_WRONG_TRIES wrong tries in a
// row the name or code kind is locked for a while.
constexpr int MAX_WRONG_TRIES = 5;
// Seconds from now until the stored lock time; 0 when it has passed or does not read.
double lock_seconds_left(const std::string& until_iso);
// Minutes a lock message shows: the whole minutes left plus one.
int lock_minutes_shown(double seconds_left);
// "Çox səhv cəhd: N dəqiqə sonra yenidən yoxlayın"
std::string too_many_tries_message(int minutes);

}  // namespace varokan
