// Password hashing and the audit journal's helpers shared by the store.
#pragma once

#include <optional>
#include <string>

namespace varokan {

constexpr int AUDIT_KEEP_DAYS = 7;
constexpr int PASSWORD_ITERATIONS = 200000;

// PBKDF2-HMAC-SHA256 of the UTF-8 password; a new random salt when none is given.
// Returns (salt hex, hash hex).
std::pair<std::string, std::string> hash_password(const std::string& password,
                                                  const std::optional<std::string>& salt = std::nullopt);
// Compares in constant time. A salt that is not hexadecimal throws std::invalid_argument.
bool verify_password(const std::string& password, const std::string& salt_hex,
                     const std::string& hash_hex);

}  // namespace varokan
