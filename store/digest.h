// SHA-256 digests as the stored form of codes and passwords' fixed checks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace varokan {

// The SHA-256 digest of `text` as 64 lower-case hexadecimal characters.
std::string sha256_hex(const std::string& text);
// `bytes` as lower-case hexadecimal, two characters a byte.
std::string hex_of(const std::string& bytes);
// The bytes that hexadecimal text stands for (either case); std::nullopt when it is not
// hexadecimal or has an odd length.
std::optional<std::string> bytes_of_hex(const std::string& hex);
// `n` bytes from the system's random source.
std::string random_bytes(size_t n);

}  // namespace varokan
