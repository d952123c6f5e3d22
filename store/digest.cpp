#include "store/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>
#include <string_view>

namespace varokan {

std::string sha256_hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return hex_of(std::string(reinterpret_cast<const char*>(digest), size));
}

std::string sha256_file_hex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Fayl oxunmadı: " + path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 hazırlanmadı");
    std::vector<char> block(1 << 20);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got > 0) EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(got));
    }
    if (in.bad()) throw std::runtime_error("Fayl oxunmadı: " + path);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &size);
    return hex_of(std::string(reinterpret_cast<const char*>(digest), size));
}

std::string hmac_sha256_hex(const std::string& key, const std::string& text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &size);
    return hex_of(std::string(reinterpret_cast<const char*>(mac), size));
}

std::string md5_hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    return hex_of(std::string(reinterpret_cast<const char*>(digest), size));
}

std::string sha1_hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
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

// ---- Random ----

namespace {

bool system_random(unsigned char* out, size_t n) {
    while (n > 0) {
        const int part = static_cast<int>(std::min<size_t>(n, INT_MAX));
        if (RAND_bytes(out, part) != 1) return false;
        out += part;
        n -= static_cast<size_t>(part);
    }
    return true;
}

detail::RandomSource random_source = system_random;

}  // namespace

RandomSourceError::RandomSourceError()
    : std::runtime_error(
          "Sistemin təsadüfi ədəd mənbəyi işləmir: gizli açar və kod yaradıla bilmir") {}

void detail::set_random_source(RandomSource source) {
    random_source = source ? source : system_random;
}

std::string random_bytes(size_t n) {
    std::string raw(n, '\0');
    if (!random_source(reinterpret_cast<unsigned char*>(raw.data()), n)) throw RandomSourceError();
    return raw;
}

std::string random_hex(size_t bytes) { return hex_of(random_bytes(bytes)); }

uint32_t random_below(uint32_t n) {
    const uint64_t bound = ((uint64_t{1} << 32) / n) * n;  // the uneven tail is drawn again
    for (;;) {
        const std::string raw = random_bytes(4);
        uint32_t x = 0;
        for (unsigned char b : raw) x = x << 8 | b;
        if (x < bound) return x % n;
    }
}

std::string random_digits(size_t n) {
    std::string out;
    while (out.size() < n) out += static_cast<char>('0' + random_below(10));
    return out;
}

// ---- Base64 ----

namespace {

constexpr std::string_view BASE64_ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool in_alphabet(char c) { return BASE64_ALPHABET.find(c) != std::string_view::npos; }

// Whole groups of four alphabet characters, the last one ending in at most two "=".
bool strict_base64(const std::string& text) {
    if (text.size() % 4 != 0) return false;
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return false;
    return std::all_of(text.begin(), text.end() - static_cast<long>(padding), in_alphabet);
}

}  // namespace

std::string base64_encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

std::optional<std::string> base64_decode(const std::string& text) {
    if (!strict_base64(text)) return std::nullopt;
    std::string out(3 * text.size() / 4 + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    size_t size = static_cast<size_t>(n);
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    out.resize(size);
    return out;
}

std::string base64url_encode(const std::string& bytes) {
    std::string b = base64_encode(bytes);
    for (char& ch : b) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
    while (!b.empty() && b.back() == '=') b.pop_back();
    return b;
}

std::string base64_decode_lenient(const std::string& text) {
    std::string kept;  // the alphabet characters read, cut at the padding that ends the data
    int pads = 0;
    bool padded = false;
    for (const char ch : text) {
        if (ch == '=') {
            const int in_group = static_cast<int>(kept.size() % 4);
            if (in_group >= 2 && in_group + ++pads >= 4) {
                padded = true;
                break;
            }
            continue;
        }
        if (!in_alphabet(ch)) continue;
        pads = 0;
        kept += ch;
    }
    if (padded) kept.append((4 - kept.size() % 4) % 4, '=');
    if (kept.size() % 4 != 0) return std::string();
    return base64_decode(kept).value_or(std::string());
}

// ---- Slow salted hashes ----

SecretHash hash_secret(const std::string& secret, int rounds, const std::string& salt) {
    unsigned char out[32];
    if (rounds < 1 || PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                                        reinterpret_cast<const unsigned char*>(salt.data()),
                                        static_cast<int>(salt.size()), rounds, EVP_sha256(),
                                        sizeof out, out) != 1)
        throw std::runtime_error("Şifrənin yoxlanması alınmadı");
    return {PBKDF2_SHA256, rounds, hex_of(salt),
            hex_of(std::string(reinterpret_cast<const char*>(out), sizeof out))};
}

SecretHash hash_secret_salted(const std::string& secret, int rounds, size_t salt_bytes) {
    return hash_secret(secret, rounds, random_bytes(salt_bytes));
}

bool secret_matches(const std::string& secret, const SecretHash& stored) {
    if (stored.algorithm != PBKDF2_SHA256 || stored.rounds < 1 ||
        stored.rounds > SECRET_HASH_MAX_ROUNDS)
        return false;
    const auto salt = bytes_of_hex(stored.salt_hex);
    if (!salt) return false;
    const std::string computed = hash_secret(secret, stored.rounds, *salt).hash_hex;
    return computed.size() == stored.hash_hex.size() &&
           CRYPTO_memcmp(computed.data(), stored.hash_hex.data(), computed.size()) == 0;
}

}  // namespace varokan
