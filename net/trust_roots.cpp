/*
 * Builds TLS client contexts that check the server's certificate against the system's authorities
 * and the built-in PEM roots, which are loaded into the context's own store.
 */
#include "net/trust_roots.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstring>

namespace varokan::net {

void add_trust_roots(X509_STORE* store) {
    if (!store) return;
    BIO* bio = BIO_new_mem_buf(TRUST_ROOTS, static_cast<int>(std::strlen(TRUST_ROOTS)));
    if (!bio) return;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, cert);  // a root already trusted is simply kept
        // The store holds its own reference, so the one from reading is released here.
        X509_free(cert);
    }
    BIO_free(bio);
}

SSL_CTX* trust_context() {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) return nullptr;
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(ctx);
    // The store still belongs to `ctx`, so it is not freed here.
    add_trust_roots(SSL_CTX_get_cert_store(ctx));
    return ctx;
}

}  // namespace varokan::net
