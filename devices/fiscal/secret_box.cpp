/*
 * Encrypts short settings with AES-256-GCM under a key derived once, in the constructor, from the
 * installation's secret. seal writes the mark and then Base64 of nonce, cipher text and tag; open
 * takes the same layout apart and returns the text only if the tag matches. The two must change
 * together, or values already stored no longer open.
 */
#include "devices/fiscal/secret_box.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "devices/fiscal/fiscal_error.h"
#include "store/digest.h"

namespace varokan::fiscal {
namespace {

constexpr const char* MARK = "enc1:";
// Must equal the length of MARK, as open cuts off that many characters before decoding.
constexpr size_t MARK_LEN = 5;
// 12 bytes is the nonce length GCM assumes in OpenSSL unless told otherwise, and neither method
// sets another.
constexpr int NONCE_LEN = 12;
constexpr int TAG_LEN = 16;
// Ties the key to this use, so that the same installation secret never keys anything else.
constexpr const char* KEY_LABEL = "varokan fiscal settings v1";

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The context is freed on every way out, exceptions included. It may be null, which the callers
// test first in their chains.
Cipher new_cipher() { return Cipher(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

[[noreturn]] void unreadable() {
    throw FiscalError(
        "Vergi kassasının gizli ayarı bu kompüterdə açılmadı — parolu, tokeni və Merchant ID-ni "
        "yenidən yazın (Parametrlər → Vergi kassası)");
}

}  // namespace

SecretBox::SecretBox(const std::string& installation_secret) {
    if (installation_secret.empty())
        throw std::invalid_argument("fiscal secrets need the installation's secret");
    unsigned int len = 0;
    // The 32 bytes of HMAC-SHA-256 fill key_ exactly. Another secret or label gives another key,
    // and values sealed before would not open.
    HMAC(EVP_sha256(), installation_secret.data(), static_cast<int>(installation_secret.size()),
         reinterpret_cast<const unsigned char*>(KEY_LABEL),
         std::char_traits<char>::length(KEY_LABEL), key_.data(), &len);
}

// Looks only at the start of the text; whether the rest opens is not checked.
bool SecretBox::is_sealed(const std::string& stored) { return stored.rfind(MARK, 0) == 0; }

std::string SecretBox::seal(const std::string& clear) const {
    if (clear.empty()) return "";
    // Sized in full beforehand because OpenSSL writes straight into it. GCM cipher text is as long
    // as the clear text, so 10 bytes take 12 + 10 + 16 = 38.
    std::vector<unsigned char> out(NONCE_LEN + clear.size() + TAG_LEN);
    // A fresh nonce for each call, since reusing one under the same key breaks GCM. Sealing the
    // same text twice therefore gives different results, so sealed texts cannot be compared for
    // equality.
    const std::string nonce = random_bytes(NONCE_LEN);
    std::copy(nonce.begin(), nonce.end(), out.begin());
    Cipher ctx = new_cipher();
    int n = 0;
    int tail = 0;
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), out.data()) == 1 &&
        EVP_EncryptUpdate(ctx.get(), out.data() + NONCE_LEN, &n,
                          reinterpret_cast<const unsigned char*>(clear.data()),
                          static_cast<int>(clear.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), out.data() + NONCE_LEN + n, &tail) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_LEN,
                            out.data() + NONCE_LEN + clear.size()) == 1;
    if (!ok) throw std::runtime_error("sealing a fiscal secret failed");
    return MARK + base64_encode(std::string(out.begin(), out.end()));
}

std::string SecretBox::open(const std::string& stored) const {
    if (!is_sealed(stored)) return stored;
    const std::optional<std::string> decoded = base64_decode(stored.substr(MARK_LEN));
    // At least 28 bytes are needed for nonce and tag, which also keeps body from going negative.
    // unreadable() does not return, so decoded holds a value below.
    if (!decoded || decoded->size() < NONCE_LEN + TAG_LEN) unreadable();
    std::vector<unsigned char> raw(decoded->begin(), decoded->end());
    const int body = static_cast<int>(raw.size()) - NONCE_LEN - TAG_LEN;
    std::string clear(static_cast<size_t>(body), '\0');
    Cipher ctx = new_cipher();
    int n = 0;
    int tail = 0;
    // The tag must be set before the final step, which checks it. Until then clear already holds
    // unverified text, so it may be returned only when the whole chain succeeded.
    const bool ok =
        ctx &&
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), raw.data()) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &n,
                          raw.data() + NONCE_LEN, body) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_LEN,
                            raw.data() + NONCE_LEN + body) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + n, &tail) ==
            1;
    if (!ok) unreadable();
    return clear;
}

}  // namespace varokan::fiscal
