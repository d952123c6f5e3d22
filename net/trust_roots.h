// The HTTPS trust roots of the program: the system's trusted authorities plus eight public
// roots carried in the program, so that a computer whose store lacks the root the maker's site
// chains to still verifies it. Verification is never weakened: a chain that ends nowhere
// trusted, or a certificate for another name, still fails.
//
// Every client made by `web_client` (net/web_get.h) trusts them; code that opens TLS
// connections itself takes a context from `trust_context`.
//
// Threads: any thread; nothing is cached or shared.
#pragma once

#include <openssl/ssl.h>

namespace varokan::net {

// Eight PEM certificates, one after another.
extern const char* const TRUST_ROOTS;

// Adds the certificates of TRUST_ROOTS to `store`; a certificate that does not load is
// skipped, and the store keeps what it trusted already.
void add_trust_roots(X509_STORE* store);

// A new TLS client context, owned by the caller (SSL_CTX_free): peer verification required,
// the system's default authorities (OpenSSL's default paths, so SSL_CERT_FILE and SSL_CERT_DIR
// name others) and TRUST_ROOTS. The caller names the server on each connection
// (SSL_set1_host and SSL_set_tlsext_host_name). Null only when OpenSSL cannot make a
// client context at all.
SSL_CTX* trust_context();

}  // namespace varokan::net
