// The one home of secrets' building blocks: SHA-256 digests, hexadecimal, random bytes and
// the codes drawn from them, base64, and the slow salted hashes passwords, PINs and codes
// are kept as. All on OpenSSL.
//
// Threads: any thread; no shared state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace varokan {

// The SHA-256 digest of `text` as 64 lower-case hexadecimal characters.
std::string sha256_hex(const std::string& text);
// The SHA-256 digest of the file at `path`, read in blocks of 1 MiB, as 64 lower-case
// hexadecimal characters; std::runtime_error when the file cannot be read.
std::string sha256_file_hex(const std::string& path);
// HMAC-SHA256 of `text` under `key` as 64 lower-case hexadecimal characters.
std::string hmac_sha256_hex(const std::string& key, const std::string& text);
// The MD5 digest of `text` as 32 lower-case hexadecimal characters: for patterns drawn from
// a text (the look-alike bars of label previews), never for secrets.
std::string md5_hex(const std::string& text);
// The SHA-1 digest of `text` as 40 lower-case hexadecimal characters: for names drawn from a
// text (cache files named by their address), never for secrets or signatures.
std::string sha1_hex(const std::string& text);
// `bytes` as lower-case hexadecimal, two characters a byte.
std::string hex_of(const std::string& bytes);
// The bytes that hexadecimal text stands for (either case); std::nullopt when it is not
// hexadecimal or has an odd length.
std::optional<std::string> bytes_of_hex(const std::string& hex);

// ---- Random ----

// The system's random source gave no bytes: no key, salt, token or code can be made now.
// Nothing is ever drawn from a weaker source instead, and nothing waits for it.
class RandomSourceError : public std::runtime_error {
  public:
    RandomSourceError();
};

// `n` bytes from the system's cryptographic random source; RandomSourceError when it fails.
std::string random_bytes(size_t n);
// `bytes` random bytes as lower-case hexadecimal (twice as many characters).
std::string random_hex(size_t bytes);
// A number drawn evenly from 0 to `n` - 1; `n` must be at least 1.
uint32_t random_below(uint32_t n);
// `n` random decimal digits, each drawn evenly.
std::string random_digits(size_t n);

namespace detail {
// Where random bytes come from: fills `out` with `n` bytes, false when it cannot. Null puts
// the system's source back. For tests that need a failing source.
using RandomSource = bool (*)(unsigned char* out, size_t n);
void set_random_source(RandomSource source);
}  // namespace detail

// ---- Base64 ----

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64_encode(const std::string& bytes);
// The URL- and file-name-safe alphabet ("-" and "_" for "+" and "/"), without padding.
std::string base64url_encode(const std::string& bytes);
// The bytes of strict standard base64: whole groups of four, "=" only as the last group's
// padding; std::nullopt for any other text (white space, other characters, a cut group).
std::optional<std::string> base64_decode(const std::string& text);
// Decodes base64 as the usual lenient decoders do: characters outside the alphabet are
// skipped, a "=" counts once two characters of a group are in, a whole padding ends the
// data. Text that ends inside a group gives no bytes at all.
std::string base64_decode_lenient(const std::string& text);

// ---- Slow salted hashes ----

// The algorithm of every stored check of a secret: PBKDF2-HMAC-SHA256, 32 bytes.
inline constexpr const char* PBKDF2_SHA256 = "pbkdf2_sha256";
// The most rounds a stored check may ask for: a damaged count never stalls a login.
inline constexpr int SECRET_HASH_MAX_ROUNDS = 10000000;

// A stored check of a password, PIN or code: what it takes to check it again, the algorithm
// and its rounds, kept beside the salt and the hash (lower-case hexadecimal).
struct SecretHash {
    std::string algorithm = PBKDF2_SHA256;
    int rounds = 0;
    std::string salt_hex;
    std::string hash_hex;
};

// The check of `secret` (its UTF-8 bytes) with `rounds` rounds and the raw bytes `salt`.
SecretHash hash_secret(const std::string& secret, int rounds, const std::string& salt);
// The same with `salt_bytes` new random bytes as its salt.
SecretHash hash_secret_salted(const std::string& secret, int rounds, size_t salt_bytes);
// Does `secret` give `stored`'s hash? Compared in constant time. An unknown algorithm,
// rounds outside 1 to SECRET_HASH_MAX_ROUNDS or a salt that is not hexadecimal match nothing.
bool secret_matches(const std::string& secret, const SecretHash& stored);

}  // namespace varokan
