// The cryptography of joining a branch network and of its messages: a Diffie-Hellman pair
// in the 2048-bit group of RFC 3526 (group 14), the commitment to the joining computer's
// public value, the six check digits both screens show (over both public values, so the
// relay cannot grind a look-alike), the network key wrapped with AES-256-GCM under an
// HKDF-SHA256 key bound to both values, device keys, the keystream of the cloud copies and
// the tags that prove a message came from a store holding the network key.
//
// The other side of every exchange is another installation: byte orders, labels and
// encodings are fixed here and must stay as they are.
//
// Threads: any thread; no shared state.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::filial {

// A fresh pair: the private exponent (256 random bits) and the public value 2^x mod p, both
// lowercase hexadecimal without leading zeros.
std::pair<std::string, std::string> _dh_new();
// Is `hex` a public value to accept: lowercase hexadecimal without leading zeros, and
// 1 < y < p − 1 (so neither 0, 1 nor p − 1, which would give a known shared value)?
bool valid_public(const std::string& hex);
// The shared value `peer`^`own` mod p as lowercase hexadecimal; std::invalid_argument when
// `peer` is no valid public value.
std::string shared_value(const std::string& peer_hex, const std::string& own_hex);
// The commitment the joining computer sends before it sees the centre's value.
std::string commitment(const std::string& a_pub_hex);
// Six decimal digits over both public values as they were sent.
std::string check_digits(const std::string& a_pub_hex, const std::string& b_pub_hex);

// The network key wrapped for the joining computer: base64 of nonce (12) + ciphertext +
// GCM tag (16), under HKDF-SHA256 of the shared value bound to A and B.
std::string wrap_key(const std::string& shared_hex, const std::string& a_hex,
                     const std::string& b_hex, const std::string& network_key);
// The network key, or nullopt when `ct` was not made under that shared value, A and B.
std::optional<std::string> unwrap_key(const std::string& shared_hex, const std::string& a_hex,
                                      const std::string& b_hex, const std::string& ct);

// A device key (32 URL-safe base64 characters of 24 random bytes) and its hash (64 lowercase
// hexadecimal characters), which alone goes to the relay.
std::pair<std::string, std::string> _new_dkey();
std::string device_key_hash(const std::string& dkey);

// `n` bytes of keystream: SHA-256 blocks over SHA-256("vrfilial|" key), the nonce and a
// 64-bit big-endian counter from 0.
std::string _ks(const std::string& key, const std::string& nonce, size_t n);
// `a` XOR `b` byte by byte; the result is as long as `a` (b at least as long).
std::string _xor(const std::string& a, const std::string& b);

// The tag of a message of kind `kind` over `body` under the network key's message subkey
// (HMAC-SHA256, lowercase hexadecimal), and its check in constant time.
std::string message_tag(const std::string& network_key, const std::string& kind,
                        const std::string& body);
bool tag_matches(const std::string& network_key, const std::string& kind, const std::string& body,
                 const Record& tag);
// Equality of two texts in constant time (of their length).
bool same_text(const std::string& a, const std::string& b);

}  // namespace varokan::filial
