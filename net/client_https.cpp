#include "net/client_https.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cmath>
#include <stdexcept>

#include "net/lan_wire.h"
#include "store/digest.h"

namespace varokan::net {

namespace {

// The certificate check of the request running on this thread: the handshake happens on
// the thread that sends the request.
struct CertCheck {
    const std::string* pin = nullptr;
    std::string seen;
};
thread_local CertCheck* current_check = nullptr;

std::string fingerprint_of(X509* cert) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!cert || !X509_digest(cert, EVP_sha256(), md, &len)) return "";
    return hex_of(std::string(reinterpret_cast<char*>(md), len));
}

int check_certificate(int, X509_STORE_CTX* store) {
    // Only the server's own certificate decides; a self-signed one has no chain above it.
    if (X509_STORE_CTX_get_error_depth(store) != 0) return 1;
    CertCheck* check = current_check;
    if (!check) return 0;
    check->seen = fingerprint_of(X509_STORE_CTX_get_current_cert(store));
    if (check->seen.empty()) return 0;
    return check->pin->empty() || *check->pin == check->seen ? 1 : 0;
}

void set_limits(httplib::SSLClient& client, double timeout_s) {
    const auto sec = static_cast<time_t>(timeout_s);
    const auto usec = static_cast<time_t>(std::lround((timeout_s - static_cast<double>(sec)) * 1e6));
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

std::string reason_of(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "bağlantı qurulmadı (ünvan və port düzdür?)";
        case httplib::Error::ConnectionTimeout:
            return "bağlantı vaxtında qurulmadı";
        case httplib::Error::Read:
            return "cavab vaxtında gəlmədi";
        case httplib::Error::Write:
            return "sorğu göndərilmədi";
        default:
            return "şəbəkə xətası (" + httplib::to_string(error) + ")";
    }
}

}  // namespace

HttpsResult https_request(const HttpsRequest& req) {
    httplib::SSLClient client(req.host, req.port);
    client.enable_server_certificate_verification(false);
    SSL_CTX_set_verify(client.ssl_context(), SSL_VERIFY_PEER, check_certificate);
    client.set_decompress(false);
    client.set_keep_alive(false);
    set_limits(client, req.timeout_s);
    httplib::Headers headers;
    if (req.accept_gzip) headers.emplace("Accept-Encoding", "gzip");

    CertCheck check{&req.pin, ""};
    current_check = &check;
    httplib::Result res = req.method == "POST"
                              ? client.Post(req.path, headers, req.body, "application/json")
                              : client.Get(req.path, headers);
    current_check = nullptr;

    HttpsResult out;
    out.fingerprint = check.seen;
    if (!res) {
        const httplib::Error error = res.error();
        if (!req.pin.empty() && !check.seen.empty() && check.seen != req.pin) {
            out.why = "serverin sertifikatı cütləşdirilmiş serverinki deyil";
        } else if (error == httplib::Error::Connection) {
            out.outcome = HttpsResult::Outcome::Refused;
            out.why = reason_of(error);
        } else {
            out.why = reason_of(error);
        }
        return out;
    }
    out.status = res->status;
    out.body = std::move(res->body);
    out.gzipped = res->get_header_value("Content-Encoding") == "gzip";
    out.outcome = res->status >= 200 && res->status < 300 ? HttpsResult::Outcome::Reply
                                                          : HttpsResult::Outcome::Status;
    return out;
}

std::string reply_text(const HttpsResult& res) {
    if (!res.gzipped) return res.body;
    try {
        return gzip_decompress(res.body);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("cavab xarab gəldi: ") + e.what());
    }
}

}  // namespace varokan::net
