// The LAN server's own TLS identity and the client's pinning of it. The server makes its
// key and a self-signed certificate at its first start and keeps them owner-only in the
// data folder; a client pins the certificate's SHA-256 fingerprint when it pairs and
// refuses a server that shows another certificate.
//
// Threads: any thread; no shared state (the server makes its identity once, on the window
// thread, when it is made).
#pragma once

#include <string>

namespace httplib {
class SSLClient;
}

namespace varokan::net {

struct TlsIdentity {
    std::string cert_path;
    std::string key_path;
    std::string fingerprint;  // SHA-256 of the certificate, 64 lower-case hex characters
};

// The identity kept in `folder` (lan_tls/server.crt and server.key), made there first when
// either file is missing or unreadable: a P-256 key and a certificate valid for 20 years.
// The folder is readable by the owner only, and so are both files. Raises
// std::runtime_error when the files cannot be made.
TlsIdentity ensure_tls_identity(const std::string& folder);

// The fingerprint of the PEM certificate in `cert_path`; empty when it cannot be read.
std::string certificate_fingerprint(const std::string& cert_path);

// Makes `client` accept only a server whose certificate has `fingerprint`; the handshake
// with any other server fails before anything is sent.
void pin_server_certificate(httplib::SSLClient& client, const std::string& fingerprint);

}  // namespace varokan::net
