// PIN codes of the restaurant staff, and the sessions that the PIN login opens.
//
// A staff member logs in on a terminal with a PIN; the login gives the staff record
// {id, name, role} together with a session token. The order operations take that record as
// `staff` and act for the member the token belongs to: name and role are read from the
// staff table, never from what the caller wrote into the record, so a terminal cannot act
// as somebody else by naming them. Only a digest of each token is stored.
#pragma once

#include <string>
#include <utility>

namespace varokan::restaurant {

// The PIN hash: PBKDF2-HMAC-SHA256 over the PIN's UTF-8 text, 20000 iterations, 32 bytes.
// `salt_hex` given and not empty is the salt in hexadecimal; otherwise 8 new random bytes.
// Returns (salt, hash), both as lower-case hexadecimal. A network terminal hashes a PIN
// by the same rule while the server is out of reach.
std::pair<std::string, std::string> _pin_hash(const std::string& pin,
                                              const std::string& salt_hex = "");

// Does `pin` hash to `hash_hex` with `salt_hex`? Compared in constant time; a salt that is
// not hexadecimal matches nothing.
bool pin_matches(const std::string& pin, const std::string& salt_hex, const std::string& hash_hex);

}  // namespace varokan::restaurant
