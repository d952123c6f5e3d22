// SHA-256 digests as the stored form of codes and passwords' fixed checks.
#pragma once

#include <string>

namespace varokan {

// The SHA-256 digest of `text` as 64 lower-case hexadecimal characters.
std::string sha256_hex(const std::string& text);

}  // namespace varokan
