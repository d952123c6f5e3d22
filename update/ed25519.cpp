/*
 * Derives public keys, signs and verifies with OpenSSL's one-shot Ed25519 calls, holding its
 * objects in owning pointers that free them on every exit. Signing and key derivation share
 * `private_key`, which checks the secret's length, and they throw on failure. Verification answers
 * false instead, and compares the raw bytes of the key and signature with the field prime and
 * group order before OpenSSL gets them.
 */
#include "update/ed25519.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>

namespace varokan::update {
namespace {

constexpr size_t KEY_BYTES = 32;
constexpr size_t SIG_BYTES = 64;

// Little-endian 32-byte constants: the field prime p = 2^255 - 19, p - 1, and the group
// order L = 2^252 + 27742317777372353535851937790883648493.
constexpr std::array<uint8_t, 32> FIELD_P = {
    0xed, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f};
constexpr std::array<uint8_t, 32> ORDER_L = {
    0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

// True when the little-endian number in `bytes` (32 of them, `top_mask` applied to the
// last) is below `limit`.
bool below(const unsigned char* bytes, const std::array<uint8_t, 32>& limit,
           uint8_t top_mask = 0xff) {
    // Byte 31 is the most significant, so the scan runs downwards and the first differing byte
    // decides. Equal numbers fall through to false: a y of exactly p is refused, as are the 18
    // larger values that fit in 255 bits.
    for (int i = 31; i >= 0; --i) {
        const uint8_t b = i == 31 ? (bytes[i] & top_mask) : bytes[i];
        if (b != limit[i]) return b < limit[i];
    }
    return false;
}

// y (bits 0-254) equal to the little-endian constant `value` (1 or p - 1).
bool y_is(const unsigned char* enc, const std::array<uint8_t, 32>& value) {
    for (int i = 0; i < 32; ++i) {
        // Bit 255 holds the sign of x and is no part of y, so it is masked out before comparing.
        const uint8_t b = i == 31 ? (enc[i] & 0x7f) : enc[i];
        if (b != value[i]) return false;
    }
    return true;
}

// The checks of one encoded point that go beyond what the curve arithmetic refuses: the y
// field must be canonical (below p), and the two points with x = 0 (y = 1 and y = p - 1)
// must not carry the sign bit.
bool canonical_point(const unsigned char* enc) {
    if (!below(enc, FIELD_P, 0x7f)) return false;
    // Without the sign bit a y below p needs no further check. With x = 0 there is no second sign,
    // since -0 equals 0, so a set bit would be another encoding of the same point.
    if ((enc[31] & 0x80) == 0) return true;
    std::array<uint8_t, 32> one{};
    one[0] = 1;
    std::array<uint8_t, 32> p_minus_1 = FIELD_P;
    // The low byte goes from 0xed to 0xec with no borrow, so changing this one byte is enough to
    // get p - 1.
    p_minus_1[0] -= 1;
    return !y_is(enc, one) && !y_is(enc, p_minus_1);
}

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdFree>;

// A wrong length is the caller's error and throws `std::invalid_argument`; a refusal by OpenSSL
// throws `std::runtime_error`.
Key private_key(const std::string& secret) {
    if (secret.size() != KEY_BYTES)
        throw std::invalid_argument("Gizli açar 32 bayt olmalıdır");
    Key key(EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(secret.data()),
        secret.size()));
    if (!key) throw std::runtime_error("Ed25519 açarı yaradılmadı");
    return key;
}

}  // namespace

std::string ed25519_public_key(const std::string& secret) {
    Key key = private_key(secret);
    std::string out(KEY_BYTES, '\0');
    // In and out: the room in the buffer before the call, the bytes written after it. The result
    // is accepted only at the full key length.
    size_t len = out.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(out.data()),
                                    &len) != 1 ||
        len != KEY_BYTES)
        throw std::runtime_error("Ed25519 açarı yaradılmadı");
    return out;
}

std::string ed25519_sign(const std::string& secret, const std::string& msg) {
    Key key = private_key(secret);
    MdCtx ctx(EVP_MD_CTX_new());
    std::string out(SIG_BYTES, '\0');
    size_t len = out.size();
    // The digest argument must stay null because Ed25519 does its own SHA-512 hashing. The message
    // goes in whole through `EVP_DigestSign`, as OpenSSL offers no update steps for this
    // algorithm.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                       reinterpret_cast<const unsigned char*>(msg.data()), msg.size()) != 1 ||
        len != SIG_BYTES)
        throw std::runtime_error("Ed25519 imzası yaradılmadı");
    return out;
}

bool ed25519_verify(const std::string& public_key, const std::string& msg,
                    const std::string& signature) {
    if (public_key.size() != KEY_BYTES || signature.size() != SIG_BYTES) return false;
    const auto* a = reinterpret_cast<const unsigned char*>(public_key.data());
    const auto* sig = reinterpret_cast<const unsigned char*>(signature.data());
    // The first half of a signature is an encoded point, so it gets the same check as the public
    // key.
    if (!canonical_point(a) || !canonical_point(sig)) return false;
    // The second half is the scalar S. S and S + L satisfy the same curve equation, so without
    // this bound one signature could be rewritten as another for the same message.
    if (!below(sig + 32, ORDER_L)) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, a, KEY_BYTES));
    if (!key) return false;
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value for an error;
    // comparing with 1 turns the latter two into false.
    return EVP_DigestVerify(ctx.get(), sig, SIG_BYTES,
                            reinterpret_cast<const unsigned char*>(msg.data()), msg.size()) == 1;
}

}  // namespace varokan::update
