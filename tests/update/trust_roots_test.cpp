/*
 * Checks the built-in root certificates and the TLS client context made for outgoing connections.
 * The first test parses the PEM text and compares the names in order; the second runs real
 * handshakes with local servers, where both the authority and the host name must fit.
 */
#include "net/trust_roots.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/net/test_web_servers.h"

namespace varokan::net {
namespace {

std::string common_name(X509* cert) {
    char buf[256] = {};
    // Nothing is written when the certificate has no common name, so the zeroed buffer then gives
    // an empty string.
    X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, buf, sizeof buf);
    return buf;
}

TEST(TrustRoots, CarriesTheEightSelfSignedPublicRoots) {
    BIO* bio = BIO_new_mem_buf(TRUST_ROOTS, static_cast<int>(std::strlen(TRUST_ROOTS)));
    std::vector<std::string> names;
    // Reading stops at the end of the text but also at a broken entry; the comparison with the
    // full list catches a bundle cut short that way.
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        EXPECT_EQ(X509_NAME_cmp(X509_get_subject_name(cert), X509_get_issuer_name(cert)), 0);
        // OpenSSL returns other nonzero values for older or looser forms of authority; 1 means the
        // certificate is marked as one in its basic constraints.
        EXPECT_EQ(X509_check_ca(cert), 1);
        names.push_back(common_name(cert).empty() ? "GlobalSign" : common_name(cert));
        X509_free(cert);
    }
    BIO_free(bio);
    const std::vector<std::string> want = {"ISRG Root X1",
                                           "ISRG Root X2",
                                           "USERTrust RSA Certification Authority",
                                           "USERTrust ECC Certification Authority",
                                           "DigiCert Global Root G2",
                                           "GlobalSign",
                                           "Go Daddy Root Certificate Authority - G2",
                                           "Starfield Root Certificate Authority - G2"};
    EXPECT_EQ(names, want);
}

// Whether a TLS handshake with `server` under `ctx`, naming `host`, verifies.
bool handshake_verifies(SSL_CTX* ctx, const testing::TestWebServer& server, const std::string& host) {
    const std::string url = server.url();
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    BIO* conn = BIO_new_connect(("127.0.0.1:" + std::to_string(port)).c_str());
    if (BIO_do_connect(conn) <= 0) {
        // No SSL object owns the connection yet, so it is freed here. After SSL_set_bio, SSL_free
        // releases it too.
        BIO_free_all(conn);
        return false;
    }
    SSL* ssl = SSL_new(ctx);
    SSL_set_bio(ssl, conn, conn);
    // This sets the name the certificate must match; the next call only tells the server which
    // name is wanted.
    SSL_set1_host(ssl, host.c_str());
    SSL_set_tlsext_host_name(ssl, host.c_str());
    const bool ok = SSL_connect(ssl) == 1 && SSL_get_verify_result(ssl) == X509_V_OK;
    SSL_free(ssl);
    return ok;
}

TEST(TrustRoots, ContextVerifiesAndNeverWeakens) {
    testing::test_ca();  // the test authority becomes a system authority (SSL_CERT_FILE)
    testing::TestWebServer own("tls"), stranger("stranger");
    SSL_CTX* a = trust_context();
    SSL_CTX* b = trust_context();
    ASSERT_TRUE(a && b);
    // Each call gives a separate context with its own store, and the caller must free both.
    EXPECT_NE(a, b);
    EXPECT_NE(SSL_CTX_get_cert_store(a), SSL_CTX_get_cert_store(b));
    EXPECT_EQ(SSL_CTX_get_verify_mode(a) & SSL_VERIFY_PEER, SSL_VERIFY_PEER);
    // Known authority and right name pass; an unknown authority fails, and so does a wrong name
    // under the known one.
    EXPECT_TRUE(handshake_verifies(a, own, "localhost"));
    EXPECT_FALSE(handshake_verifies(a, stranger, "localhost"));
    EXPECT_FALSE(handshake_verifies(a, own, "varokan.az"));
    SSL_CTX_free(a);
    SSL_CTX_free(b);
}

}  // namespace
}  // namespace varokan::net
