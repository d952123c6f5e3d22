/*
 * Seals and opens the messages between the shop and a phone with OpenSSL's AES-256-GCM. Sealing
 * and opening derive the key and the associated data through the same two helpers, so a box opens
 * only with the phone key, shop and direction it was sealed with. A failure inside OpenSSL throws
 * when sealing, while opening answers a cipher failure with nothing.
 */
#include "net/vrbridge_seal.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <memory>
#include <stdexcept>

#include "store/digest.h"

namespace varokan::net::vrbridge {

namespace {

// seal_box and open_box both cut a box by these sizes, nonce first and tag last; changing either
// makes existing boxes unreadable.
constexpr size_t NONCE = 12;
constexpr size_t TAG = 16;
// Goes into every derived key, so the phone has to use the same text, and a change here stops
// older boxes from opening.
constexpr const char* KDF_SALT = "varokan phone bridge v1";

// Frees the context on each way out, the throws and early returns included.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct KdfFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;
using KdfCtx = std::unique_ptr<EVP_PKEY_CTX, KdfFree>;

const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The key of one direction, drawn from the phone's key.
std::string direction_key(const std::string& phone_key, const std::string& direction) {
    // open_box tests the length itself beforehand, so there a wrong key gives nothing instead of
    // this exception.
    if (phone_key.size() != PHONE_KEY_BYTES) throw std::invalid_argument("phone key is not 32 bytes");
    KdfCtx ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    const std::string salt = KDF_SALT;
    // The direction is what makes the two keys of one phone differ, as the phone key and the salt
    // are the same for both.
    const std::string info = "vrb1 " + direction;
    std::string out(32, '\0');
    // Goes in as the room in the buffer and comes back as the length written, hence the comparison
    // with 32 after deriving.
    size_t n = out.size();
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), bytes(salt), static_cast<int>(salt.size())) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), bytes(phone_key), static_cast<int>(phone_key.size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), bytes(info), static_cast<int>(info.size())) <= 0 ||
        EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n) <= 0 || n != 32)
        throw std::runtime_error("HKDF failed");
    return out;
}

std::string associated(const std::string& shop, const std::string& direction) {
    // For shop "s1" and direction "up" this is "vrb1|s1|up". It is not stored in the box, so the
    // opening side has to build exactly the same bytes.
    return "vrb1|" + shop + "|" + direction;
}

}  // namespace

std::string seal_box(const std::string& phone_key, const std::string& shop,
                 const std::string& direction, const std::string& clear) {
    const std::string key = direction_key(phone_key, direction);
    const std::string nonce = random_bytes(NONCE);
    const std::string aad = associated(shop, direction);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    std::string out = nonce;
    // Room for all three parts at once: a clear text of 100 bytes gives 12 + 100 + 16 = 128 bytes
    // before base64.
    out.resize(NONCE + clear.size() + TAG);
    auto* cipher = reinterpret_cast<unsigned char*>(out.data()) + NONCE;
    int n = 0, tail = 0;
    // The order is fixed: the associated data goes in first, with a null output because it is
    // authenticated but not encrypted, then the text, and the tag can be read only after the final
    // step. GCM adds no padding, so the cipher text is as long as the clear text and the tag
    // starts right behind it.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, bytes(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipher, &n, bytes(clear), static_cast<int>(clear.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher + n, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG, cipher + clear.size()) != 1)
        throw std::runtime_error("sealing failed");
    return base64_encode(out);
}

std::optional<std::string> open_box(const std::string& phone_key, const std::string& shop,
                                const std::string& direction, const std::string& box) {
    if (phone_key.size() != PHONE_KEY_BYTES) return std::nullopt;
    const std::optional<std::string> raw = base64_decode(box);
    // Even an empty clear text makes a box of 28 bytes, so this also keeps the subtraction for
    // length from wrapping below zero.
    if (!raw || raw->size() < NONCE + TAG) return std::nullopt;
    const std::string key = direction_key(phone_key, direction);
    const std::string aad = associated(shop, direction);
    const size_t length = raw->size() - NONCE - TAG;
    const auto* in = bytes(*raw);
    std::string clear(length, '\0');
    std::string tag = raw->substr(NONCE + length);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int n = 0, tail = 0;
    auto* out = reinterpret_cast<unsigned char*>(clear.data());
    // The tag is compared in the final step, so it has to be set before it. Until that step
    // succeeds the bytes in clear are unverified, and on failure they are dropped with the return.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), in) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, bytes(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &n, in + NONCE, static_cast<int>(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + n, &tail) != 1)
        return std::nullopt;
    return clear;
}

}  // namespace varokan::net::vrbridge
