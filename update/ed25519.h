// Ed25519 signatures (SHA-512, no context, no pre-hashing) on OpenSSL, with the strict
// checks of encodings made before OpenSSL sees them: exact lengths, a y below the field
// prime, no x = 0 with the sign bit, and S below the group order. A release is run only when
// its signature passes `ed25519_verify` under the maker's key.
//
// Threads: any thread; no state.
#pragma once

#include <stdexcept>
#include <string>

namespace varokan::update {

// The 32-byte public key of a 32-byte secret (seed). std::invalid_argument
// "Gizli açar 32 bayt olmalıdır" for another length.
std::string ed25519_public_key(const std::string& secret);

// The deterministic 64-byte signature of `msg` under `secret`; the same error as above.
// The shop program never signs: this is for the maker's tooling and for tests.
std::string ed25519_sign(const std::string& secret, const std::string& msg);

// True when `signature` (64 bytes) is a valid signature of `msg` under `public_key`
// (32 bytes). Every malformed input gives false; nothing is thrown.
bool ed25519_verify(const std::string& public_key, const std::string& msg,
                    const std::string& signature);

}  // namespace varokan::update
