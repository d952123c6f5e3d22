/*
 * Computes the cryptographic steps of joining a network, then signs and masks what the network
 * sends. Numbers pass between the functions as canonical lowercase hex, and it is this text that
 * gets hashed, so both sides must spell a value alike. A join runs from _dh_new through commitment
 * and check_digits to shared_value, whose result feeds wrap_key on one side and unwrap_key on the
 * other. The joiner's value A comes before the centre's value B wherever both are mixed in. The
 * only state kept between calls is the prime and a per-thread message subkey.
 */
#include "net/filial/key_agreement.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

#include "store/digest.h"

namespace varokan::filial {
namespace {

// The HMAC key of device-key hashes; the relay hashes with the same 17 bytes.
constexpr const char* DEVICE_KEY_LABEL = "vrfilial-devkey-1";
// Each purpose has its own label, so a digest made for one cannot pass for another. Changing a
// label breaks agreement with every installation that still uses the old one.
constexpr const char* COMMIT_LABEL = "vrfilial-commit|";
constexpr const char* CHECK_LABEL = "vrfilial-check|";
constexpr const char* WRAP_SALT = "vrfilial-wrap-1";
constexpr const char* MESSAGE_LABEL = "vrfilial-msg-1";

using BnPtr = std::unique_ptr<BIGNUM, void (*)(BIGNUM*)>;
using CtxPtr = std::unique_ptr<BN_CTX, void (*)(BN_CTX*)>;

// Takes ownership of `b` and turns OpenSSL's null on failure into an exception. BN_clear_free
// wipes the number when it is freed, which matters because private exponents pass through here.
BnPtr bn(BIGNUM* b) {
    if (!b) throw std::runtime_error("BIGNUM");
    return BnPtr(b, BN_clear_free);
}

// Built on the first call and shared from then on, so callers must not change it; valid_public
// works on a copy.
const BIGNUM* group_prime() {
    static BIGNUM* p = BN_get_rfc3526_prime_2048(nullptr);
    return p;
}

// BN_bn2hex writes whole bytes in upper case: ten comes out as "0A" and leaves here as "a". Zero
// is answered at once as "0".
std::string lower_hex(const BIGNUM* v) {
    if (BN_is_zero(v)) return "0";
    char* raw = BN_bn2hex(v);
    std::string out(raw);
    OPENSSL_free(raw);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? "0" : out.substr(first);
}

// The limit of 512 digits is the 2048 bits of the group. A leading zero is refused so that a
// number has one spelling only: "a" passes, "0a" does not, and "0" alone does. Otherwise equal
// numbers could give different hashes.
bool plain_lower_hex(const std::string& hex) {
    if (hex.empty() || hex.size() > 512 || (hex.size() > 1 && hex[0] == '0')) return false;
    for (char ch : hex)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

// The strict check comes first because BN_hex2bn stops quietly at the first character that is not
// hexadecimal and would accept the part before it.
BnPtr from_hex(const std::string& hex) {
    BIGNUM* out = nullptr;
    if (!plain_lower_hex(hex) || BN_hex2bn(&out, hex.c_str()) == 0)
        throw std::invalid_argument("not hexadecimal");
    return bn(out);
}

// The result is below the prime, so it has at most 512 digits and passes plain_lower_hex on the
// other side.
std::string modexp_hex(const BIGNUM* base, const BIGNUM* exp) {
    CtxPtr ctx(BN_CTX_new(), BN_CTX_free);
    BnPtr r = bn(BN_new());
    if (!ctx || BN_mod_exp(r.get(), base, exp, group_prime(), ctx.get()) != 1)
        throw std::runtime_error("modular exponentiation");
    return lower_hex(r.get());
}

std::string sha256_raw(const std::string& data) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), d);
    return std::string(reinterpret_cast<char*>(d), sizeof d);
}

std::string hmac_raw(const std::string& key, const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &len);
    return std::string(reinterpret_cast<char*>(out), len);
}

// HKDF-SHA256 (RFC 5869) of the shared value's text, bound to both public values.
std::string wrap_secret(const std::string& shared_hex, const std::string& a_hex,
                        const std::string& b_hex) {
    // The extract step: the salt is the HMAC key and the hex text of the shared value, not its
    // bytes, is the message.
    const std::string prk = hmac_raw(WRAP_SALT, shared_hex);
    const std::string info = "gkey|" + a_hex + "|" + b_hex;
    // The expand step stops after its first block, numbered 1, because 32 bytes are exactly an
    // AES-256 key. A longer key would need further chained blocks.
    return hmac_raw(prk, info + std::string(1, '\x01'));  // one block of 32 bytes
}

// Authenticated with the wrapped key but not sent inside it: unwrapping with another A or B, or
// with the two swapped, fails on the tag.
std::string aad_of(const std::string& a_hex, const std::string& b_hex) {
    return "vrfilial-gkey|" + a_hex + "|" + b_hex;
}

using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)>;

}  // namespace

// The first string is the secret exponent and must stay on this computer; only the second,
// computed from generator 2, is meant to be sent.
std::pair<std::string, std::string> _dh_new() {
    const std::string raw = random_bytes(32);
    BnPtr x = bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.data()), 32, nullptr));
    BnPtr g = bn(BN_new());
    BN_set_word(g.get(), 2);
    return {lower_hex(x.get()), modexp_hex(g.get(), x.get())};
}

bool valid_public(const std::string& hex) {
    try {
        BnPtr y = from_hex(hex);
        BnPtr upper = bn(BN_dup(group_prime()));
        // Done on a copy, as group_prime hands out one shared number. Both comparisons below are
        // strict, so "2" is the smallest value accepted.
        BN_sub_word(upper.get(), 1);  // p − 1
        return BN_cmp(y.get(), BN_value_one()) > 0 && BN_cmp(y.get(), upper.get()) < 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Both sides reach the same number, since (2^a)^b equals (2^b)^a. A malformed `own_hex` throws
// std::invalid_argument too, from from_hex.
std::string shared_value(const std::string& peer_hex, const std::string& own_hex) {
    if (!valid_public(peer_hex)) throw std::invalid_argument("public value out of range");
    BnPtr peer = from_hex(peer_hex);
    BnPtr own = from_hex(own_hex);
    return modexp_hex(peer.get(), own.get());
}

std::string commitment(const std::string& a_pub_hex) { return sha256_hex(COMMIT_LABEL + a_pub_hex); }

std::string check_digits(const std::string& a_pub_hex, const std::string& b_pub_hex) {
    const std::string h = sha256_hex(CHECK_LABEL + a_pub_hex + "|" + b_pub_hex);
    // Fifteen hex digits are 60 bits, which fit in the 64-bit type without overflow. The remainder
    // has at most six digits, so the padding count below cannot go negative: 4217 becomes
    // "004217".
    const unsigned long long v = std::stoull(h.substr(0, 15), nullptr, 16) % 1000000ULL;
    std::string digits = std::to_string(v);
    return std::string(6 - digits.size(), '0') + digits;
}

std::string wrap_key(const std::string& shared_hex, const std::string& a_hex,
                     const std::string& b_hex, const std::string& network_key) {
    const std::string key = wrap_secret(shared_hex, a_hex, b_hex);
    const std::string nonce = random_bytes(12);
    const std::string aad = aad_of(a_hex, b_hex);
    CipherPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // GCM ciphertext is as long as its input, so the tag goes right behind it. A network key of 32
    // bytes gives 48 here, 60 with the nonce and 80 characters of base64.
    std::string out(network_key.size() + 16, '\0');
    int len = 0, fin = 0;
    auto u = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
    // The order is fixed by GCM: key and nonce, then the associated data (null output), then the
    // text, and the tag only after the final call. Twelve bytes is the default nonce length, so
    // none is set.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, u(key), u(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, u(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                          u(network_key), static_cast<int>(network_key.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16,
                            out.data() + network_key.size()) != 1)
        throw std::runtime_error("AES-GCM");
    return base64_encode(nonce + out);
}

std::optional<std::string> unwrap_key(const std::string& shared_hex, const std::string& a_hex,
                                      const std::string& b_hex, const std::string& ct) {
    const std::optional<std::string> raw = base64_decode(ct);
    // Shorter input could not hold a nonce and a tag, and the subtraction below would wrap round.
    if (!raw || raw->size() < 12 + 16) return std::nullopt;
    const std::string key = wrap_secret(shared_hex, a_hex, b_hex);
    const std::string nonce = raw->substr(0, 12);
    // For 60 raw bytes the nonce is 0 to 11, the body 12 to 43 and the tag 44 to 59.
    std::string body = raw->substr(12, raw->size() - 28);
    std::string tag = raw->substr(raw->size() - 16);
    const std::string aad = aad_of(a_hex, b_hex);
    CipherPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string out(body.size(), '\0');
    int len = 0, fin = 0;
    auto u = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
    // The tag must be set before the final call, which does the comparison. Until that call
    // succeeds the decrypted bytes in `out` are unproven, so every failure returns nullopt and
    // drops them.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, u(key), u(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, u(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, u(body),
                          static_cast<int>(body.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &fin) != 1)
        return std::nullopt;
    return out;
}

std::string device_key_hash(const std::string& dkey) { return hmac_sha256_hex(DEVICE_KEY_LABEL, dkey); }

std::pair<std::string, std::string> _new_dkey() {
    const std::string dkey = base64url_encode(random_bytes(24));
    return {dkey, device_key_hash(dkey)};
}

// The same key and nonce always give the same bytes, so applying the stream again restores the
// text, and two texts must not share a nonce under one key.
std::string _ks(const std::string& key, const std::string& nonce, size_t n) {
    const std::string base = sha256_raw("vrfilial|" + key);
    std::string out;
    out.reserve(n + 32);
    std::string block_input = base + nonce + std::string(8, '\0');
    const size_t at = base.size() + nonce.size();
    for (uint64_t i = 0; out.size() < n; ++i) {
        // Writes the counter with its highest byte first: block 1 ends in 00 01 and block 256 in
        // 01 00.
        for (int b = 0; b < 8; ++b) block_input[at + b] = static_cast<char>((i >> (56 - 8 * b)) & 0xff);
        unsigned char d[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(block_input.data()), block_input.size(), d);
        out.append(reinterpret_cast<char*>(d), sizeof d);
    }
    // Whole blocks of 32 bytes were appended; for n = 40 two blocks make 64 and the last 24 are
    // cut off.
    out.resize(n);
    return out;
}

// Bytes of `a` beyond the end of `b` come out unchanged, so a keystream must cover the whole text.
std::string _xor(const std::string& a, const std::string& b) {
    std::string out(a);
    for (size_t i = 0; i < out.size() && i < b.size(); ++i) out[i] = static_cast<char>(out[i] ^ b[i]);
    return out;
}

std::string message_tag(const std::string& network_key, const std::string& kind,
                        const std::string& body) {
    // The subkey of the last network key, kept per thread: a catalogue tags thousands.
    thread_local std::string last_key, subkey;
    // An HMAC is never empty, so an empty subkey means this thread has not derived one yet.
    // Comparing the key as well keeps a switch of networks from using the old subkey.
    if (subkey.empty() || last_key != network_key) {
        subkey = hmac_raw(network_key, MESSAGE_LABEL);
        last_key = network_key;
    }
    // The kind is under the tag, so a tag for one kind does not hold for another. Kinds must not
    // contain "|", or the border between kind and body would be ambiguous.
    return hex_of(hmac_raw(subkey, kind + "|" + body));
}

// The length test comes first because CRYPTO_memcmp reads the same number of bytes from both; its
// time does not show where they differ.
bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool tag_matches(const std::string& network_key, const std::string& kind, const std::string& body,
                 const Record& tag) {
    // A tag that is not a string is refused before it is read as one. Without a network key
    // nothing matches, since anybody could compute a tag under an empty key.
    if (!tag.is_string() || network_key.empty()) return false;
    return same_text(message_tag(network_key, kind, body), tag.get<std::string>());
}

}  // namespace varokan::filial
