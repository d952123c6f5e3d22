#include "net/client_https.h"

#include "net/web_get.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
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

using ClientPtr = std::unique_ptr<httplib::SSLClient>;

ClientPtr new_client(const HttpsRequest& req, bool keep_alive) {
    auto client = std::make_unique<httplib::SSLClient>(req.host, req.port);
    client->enable_server_certificate_verification(false);
    SSL_CTX_set_verify(client->ssl_context(), SSL_VERIFY_PEER, check_certificate);
    client->set_decompress(false);
    client->set_keep_alive(keep_alive);
    client->set_tcp_nodelay(true);
    return client;
}

// Open connections to pinned servers, kept between requests so that a call costs no new
// TLS handshake. Each is used by one request at a time; a connection whose request failed
// is dropped.
class ConnectionPool {
  public:
    static constexpr size_t KEPT_PER_SERVER = 8;
    ClientPtr take(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto& idle = idle_[key];
        if (idle.empty()) return nullptr;
        ClientPtr c = std::move(idle.back());
        idle.pop_back();
        return c;
    }
    void give_back(const std::string& key, ClientPtr c) {
        std::lock_guard lock(mutex_);
        auto& idle = idle_[key];
        if (idle.size() < KEPT_PER_SERVER) idle.push_back(std::move(c));
    }

    void forget(const std::string& prefix) {
        std::vector<ClientPtr> closing;
        {
            std::lock_guard lock(mutex_);
            for (auto it = idle_.begin(); it != idle_.end();)
                if (it->first.rfind(prefix, 0) == 0) {
                    for (auto& c : it->second) closing.push_back(std::move(c));
                    it = idle_.erase(it);
                } else {
                    ++it;
                }
        }
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::vector<ClientPtr>> idle_;
};

ConnectionPool& pool() {
    static ConnectionPool p;
    return p;
}

HttpsResult exchange(httplib::SSLClient& client, const HttpsRequest& req) {
    set_wait_limits(client, req.timeout_s);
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

bool answered(const HttpsResult& res) {
    return res.outcome == HttpsResult::Outcome::Reply || res.outcome == HttpsResult::Outcome::Status;
}

}  // namespace

HttpsResult https_request(const HttpsRequest& req) {
    // Before pairing, the certificate the server shows is recorded during the handshake of
    // a connection of the request's own.
    if (req.pin.empty()) return exchange(*new_client(req, false), req);
    const std::string key = req.host + ":" + std::to_string(req.port) + ":" + req.pin;
    ClientPtr client = pool().take(key);
    const bool reused = client != nullptr;
    if (!client) client = new_client(req, true);
    const auto started = std::chrono::steady_clock::now();
    HttpsResult out = exchange(*client, req);
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A kept connection the server had just closed fails at once: the request goes once
    // more on a new connection (a write carries its request id, so it is done once). A
    // request that ran out of time is not repeated.
    if (reused && out.outcome == HttpsResult::Outcome::Failed && waited < req.timeout_s / 2) {
        client = new_client(req, true);
        out = exchange(*client, req);
    }
    if (answered(out)) pool().give_back(key, std::move(client));
    return out;
}

void close_kept_connections(const std::string& host, int port) {
    pool().forget(host + ":" + std::to_string(port) + ":");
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
