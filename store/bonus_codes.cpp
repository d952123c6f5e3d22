/*
 * Derives a customer's public identifiers from private data: the phone is cut to nine digits and
 * hashed with a salt, and the id is turned into a short code by a keyed HMAC. Both results depend
 * only on the arguments, so equal inputs give equal results on every computer.
 */
#include "store/bonus_codes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <optional>

#include "store/digest.h"
#include "store/errors.h"

namespace varokan {

namespace {

constexpr size_t PHONE_DIGITS = 9;

// The decimal digits of the text, each kept as written (Arabic-Indic digits stay so).
std::string decimal_digits(const std::string& text) {
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    // `U8_NEXT` moves `i` past the whole character and gives a negative `c` for malformed bytes,
    // which are dropped.
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(p, i, n, c);
        if (c >= 0 && u_isdigit(c)) out.append(text, start, i - start);
    }
    return out;
}

// The last `count` characters of a UTF-8 text of whole characters.
std::string last_chars(const std::string& text, size_t count) {
    size_t at = text.size();
    for (size_t k = 0; k < count && at > 0; ++k) {
        // Bytes of the form 10xxxxxx continue a character, so the step back ends on its first byte
        // and never splits a digit.
        do --at;
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    }
    return text.substr(at);
}

size_t chars_in(const std::string& text) {
    size_t n = 0;
    for (unsigned char b : text) n += (b & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string bonus_phone9(const Record& phone) {
    const std::string digits = decimal_digits(phone.is_string() ? phone.get<std::string>()
                                                                : text_of(phone));
    // Characters are counted, not bytes: five Arabic-Indic digits fill ten bytes but are still too
    // few. "050 123 45 67" gives "501234567", so a leading 0 or country code does not change the
    // hash.
    if (chars_in(digits) < PHONE_DIGITS) return "";
    return last_chars(digits, PHONE_DIGITS);
}

std::string bonus_phone_hash_with(const std::string& prefix, const Record& phone) {
    const std::string nine = bonus_phone9(phone);
    if (nine.empty()) return "";
    return sha256_hex(prefix + nine);
}

std::string bonus_code_with(const std::string& key_hex, const Record& customer_id) {
    const std::optional<std::string> key = bytes_of_hex(key_hex);
    if (!key) throw ValidationError("Bonus açarı yararsızdır");
    const std::string message = text_of(customer_id);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key->data(), static_cast<int>(key->size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &len);
    // The first ten hexadecimal digits are the first five bytes, read as one number.
    unsigned long long head = 0;
    // The first byte is the most significant. Bytes 00 00 00 27 17 make 10007, and modulo 10000
    // the code is "0007".
    for (int i = 0; i < 5; ++i) head = (head << 8) | mac[i];
    char code[8];
    std::snprintf(code, sizeof code, "%04llu", head % 10000);
    return code;
}

}  // namespace varokan
