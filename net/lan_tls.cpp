/*
 * Gives the LAN server a self-signed certificate and key on disk, and lets a client accept exactly
 * that certificate by its fingerprint. On the server side, a stored identity is reused when both
 * files can be read; otherwise a new key and certificate are made, written privately and read
 * back. On the client side, the expected fingerprint is stored in the TLS context, where the
 * verify callback finds it during the handshake. Both sides compute the fingerprint with the same
 * function, so the values can be compared as plain strings.
 */
#include "net/lan_tls.h"

#include <fcntl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "store/digest.h"

namespace varokan::net {

namespace {

namespace fs = std::filesystem;

// 7300 days, or 630,720,000 seconds; leap days are not counted.
constexpr long CERT_LIFETIME_S = 20L * 365 * 24 * 3600;

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct X509Free {
    void operator()(X509* p) const { X509_free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("Serverin TLS açarı yaradılmadı: " + what);
}

// Hashes the whole encoded certificate, not just its key, so a new certificate for the same key
// has another fingerprint. Returns an empty string when hashing fails.
std::string fingerprint_of(X509* cert) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!X509_digest(cert, EVP_sha256(), md, &len)) return "";
    return hex_of(std::string(reinterpret_cast<char*>(md), len));
}

// Null both when the file cannot be opened and when it holds no valid PEM certificate.
X509Ptr read_certificate(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    X509Ptr cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return cert;
}

bool key_readable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    PkeyPtr key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return key != nullptr;
}

X509Ptr self_signed(EVP_PKEY* key) {
    X509Ptr cert(X509_new());
    if (!cert) fail("X509_new");
    // The version field counts from zero: 2 means X.509 v3.
    X509_set_version(cert.get(), 2);
    std::string serial = random_bytes(16);
    serial[0] = static_cast<char>(serial[0] & 0x7F);  // a positive serial number
    BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(serial.data()),
                           static_cast<int>(serial.size()), nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starts an hour back, so a clock slightly behind still finds the certificate valid. The end
    // is also counted from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), CERT_LIFETIME_S);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Varokan LAN server"), -1, -1,
                               0);
    // Issuer equal to subject marks it as self-signed. Signing comes last because the signature
    // covers all the fields set above.
    X509_set_issuer_name(cert.get(), name);
    if (!X509_sign(cert.get(), key, EVP_sha256())) fail("X509_sign");
    return cert;
}

// Writes a file readable by the owner only, through a temporary name, replacing `path`.
template <class Write>
void write_private(const fs::path& path, Write write) {
    const fs::path tmp = path.string() + ".new";
    // The mode given to open applies only when the file is created; the fchmod covers a leftover
    // temporary file with wider rights.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) fail(tmp.string());
    ::fchmod(fd, 0600);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        fail(tmp.string());
    }
    // Buffered data may fail to reach the file until fclose, so both results are checked before
    // the rename replaces the old file.
    const bool ok = write(f);
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) fail(tmp.string());
    fs::rename(tmp, path);
}

void make_identity(const fs::path& key_path, const fs::path& cert_path) {
    PkeyPtr key(EVP_EC_gen("P-256"));
    if (!key) fail("EVP_EC_gen");
    X509Ptr cert = self_signed(key.get());
    write_private(key_path, [&](std::FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    write_private(cert_path, [&](std::FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
}

// The pinned fingerprint travels with the client's TLS context.
int pin_index() {
    // Allocated once per process. OpenSSL calls the lambda when a context is freed, so the context
    // owns its pinned string.
    static const int index = SSL_CTX_get_ex_new_index(
        0, nullptr, nullptr, nullptr,
        [](void*, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
            delete static_cast<std::string*>(ptr);
        });
    return index;
}

// Ignores OpenSSL's own verdict, so the fingerprint decides instead of issuer, dates or name.
// Returning 0 ends the handshake; a missing or empty pin refuses every server certificate.
int verify_pinned(int, X509_STORE_CTX* store) {
    // Only the server's own certificate decides; a self-signed one has no chain above it.
    if (X509_STORE_CTX_get_error_depth(store) != 0) return 1;
    auto* ssl = static_cast<SSL*>(
        X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const auto* pinned =
        static_cast<const std::string*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), pin_index()));
    X509* cert = X509_STORE_CTX_get_current_cert(store);
    return pinned && cert && !pinned->empty() && fingerprint_of(cert) == *pinned ? 1 : 0;
}

}  // namespace

TlsIdentity ensure_tls_identity(const std::string& folder) {
    const fs::path dir = fs::path(folder) / "lan_tls";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) fail(dir.string());
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    TlsIdentity id{(dir / "server.crt").string(), (dir / "server.key").string(), ""};
    X509Ptr cert = read_certificate(id.cert_path);
    // Losing either file replaces both, which changes the fingerprint: clients that pinned the old
    // one will refuse the server until they pin the new one.
    if (!cert || !key_readable(id.key_path)) {
        make_identity(id.key_path, id.cert_path);
        cert = read_certificate(id.cert_path);
        if (!cert) fail(id.cert_path);
    }
    for (const auto& p : {id.cert_path, id.key_path}) ::chmod(p.c_str(), 0600);
    id.fingerprint = fingerprint_of(cert.get());
    return id;
}

std::string certificate_fingerprint(const std::string& cert_path) {
    X509Ptr cert = read_certificate(cert_path);
    return cert ? fingerprint_of(cert.get()) : "";
}

// Call before the client connects, as the settings apply to connections made from the context
// afterwards. httplib's own verification is turned off because a self-signed certificate would
// fail it.
void pin_server_certificate(httplib::SSLClient& client, const std::string& fingerprint) {
    client.enable_server_certificate_verification(false);
    SSL_CTX* ctx = client.ssl_context();
    // Setting ex data does not free the previous value, so a repeated call must delete it; on the
    // first call it is null.
    delete static_cast<std::string*>(SSL_CTX_get_ex_data(ctx, pin_index()));
    SSL_CTX_set_ex_data(ctx, pin_index(), new std::string(fingerprint));
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, verify_pinned);
}

}  // namespace varokan::net
