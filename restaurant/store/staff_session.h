// PIN codes of the restaurant staff, and the sessions that the PIN login opens.
//
// A staff member logs in on a terminal with a PIN; the login gives the staff record
// {id, name, role} together with a session token. The order operations take that record as
// `staff` and act for the member the token belongs to: name and role are read from the
// staff table, never from what the caller wrote into the record, so a terminal cannot act
// as somebody else by naming them. Only a digest of each token is stored. A session lasts
// until its logout, or until the member gets a new PIN or is made inactive, which ends all
// of that member's sessions; an operation under an ended session is refused with a
// PermissionError that says so.
//
// Wrong PINs are counted in a row per terminal and over the whole staff list (code_lock.h):
// the 5th wrong PIN in a row on one terminal locks the PIN login of that terminal for 10
// minutes, the 15th in a row over every terminal locks it everywhere, and each lock writes
// an audit row. A locked login is refused with a ValidationError that says how many minutes
// are left, without trying the PIN. A good PIN starts its terminal's count again, never the
// count over the staff list, which only its lock ends.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace varokan::restaurant {

// The number of digits of a staff PIN.
inline constexpr int RS_PIN_LEN = 4;
// The role titles by staff role: "waiter", "cashier", "manager", in this order.
extern const std::vector<std::pair<std::string, std::string>> RS_STAFF_ROLES;
// Wrong PINs in a row over all terminals that lock the PIN login everywhere.
inline constexpr int RS_PIN_LIST_TRIES = 15;

// The PIN hash: PBKDF2-HMAC-SHA256 over the PIN's UTF-8 text, RS_PIN_ROUNDS rounds, 32 bytes.
inline constexpr int RS_PIN_ROUNDS = 20000;
inline constexpr size_t RS_PIN_SALT_BYTES = 8;
// `salt_hex` given and not empty is the salt in hexadecimal; otherwise RS_PIN_SALT_BYTES new
// random bytes.
// Returns (salt, hash), both as lower-case hexadecimal. A network terminal hashes a PIN
// by the same rule while the server is out of reach.
std::pair<std::string, std::string> _pin_hash(const std::string& pin,
                                              const std::string& salt_hex = "");

// Does `pin` hash to `hash_hex` with `salt_hex`? Compared in constant time; a salt that is
// not hexadecimal matches nothing.
bool pin_matches(const std::string& pin, const std::string& salt_hex, const std::string& hash_hex);

}  // namespace varokan::restaurant
