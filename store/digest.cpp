#include "store/digest.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cctype>

namespace varokan {

std::string sha256_hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return hex_of(std::string(reinterpret_cast<const char*>(digest), size));
}

std::string hex_of(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> bytes_of_hex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(hex[i])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

std::string random_bytes(size_t n) {
    std::string raw(n, '\0');
    size_t got = 0;
    while (got < n) {
        const ssize_t r = getrandom(raw.data() + got, n - got, 0);
        if (r > 0) got += static_cast<size_t>(r);
    }
    return raw;
}

}  // namespace varokan
