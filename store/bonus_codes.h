// How a customer is known on the shop's bonus page without the page learning the phone
// number: the last nine digits of the phone, their salted one-way hash, and the customer's
// four-digit bonus code. Pure functions; the store keeps the salt and the key (meta keys
// `bonus_hash_prefix` and `bonus_web_key`).
//
// Threads: any thread; no shared state.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

// The salt of the phone hash until the shop stores its own: the store writes it into the
// meta key `bonus_hash_prefix` on first use, and every computer of the shop then reads it
// from there (the published bonus list and the receipts must agree on it).
inline constexpr const char* BONUS_HASH_PREFIX_DEFAULT = "ZKH4|";

// The phone's decimal digits (of any script), the last nine of them; "" when the phone
// (absent counts as empty) has fewer than nine.
std::string bonus_phone9(const Record& phone);

// The lower-case hexadecimal SHA-256 of `prefix` followed by the nine phone digits; ""
// when the phone has fewer than nine digits.
std::string bonus_phone_hash_with(const std::string& prefix, const Record& phone);

// The customer's four-digit code: HMAC-SHA256 of the id's text under the key bytes that
// `key_hex` stands for, its first ten hexadecimal digits as a number modulo 10000, with
// leading zeros. A key that is not hexadecimal text is refused with a ValidationError.
std::string bonus_code_with(const std::string& key_hex, const Record& customer_id);

}  // namespace varokan
