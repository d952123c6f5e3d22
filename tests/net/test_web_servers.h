// Web servers of a test on 127.0.0.1 standing in for services on the internet: plain HTTP,
// or HTTPS under a certificate authority made for the test run. The authority is made once
// per test program and named in SSL_CERT_FILE, so that clients checking certificates
// against the system's trusted authorities trust it (and nothing else) there.
//
// A server answers each path from the handler the test gave it, counts the requests of each
// path, and can stall or send an endless body until it is stopped.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace varokan::testing {

namespace test_ca_detail {

inline void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// A certificate for `key`, with the subject `cn`, signed by `issuer_key` under the name
// `issuer` (itself when null); for a server, valid for 127.0.0.1 and localhost.
inline X509* make_cert(EVP_PKEY* key, const char* cn, EVP_PKEY* issuer_key, X509* issuer, bool ca,
                       long serial) {
    X509* cert = X509_new();
    check(cert, "X509_new");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24L * 3600 * 365);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                               -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    auto add = [&](int nid, const char* value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        check(ext, "extension");
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    };
    if (ca) {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add(NID_basic_constraints, "CA:FALSE");
        add(NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        add(NID_ext_key_usage, "serverAuth");
    }
    check(X509_sign(cert, issuer_key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

inline void write_pem(const std::string& path, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    check(f, "open");
    if (cert) PEM_write_X509(f, cert);
    if (key) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

}  // namespace test_ca_detail

// The files of the test run's authority and of two server identities: one it signed and
// one it did not (a self-signed certificate for the same address).
struct TestCa {
    std::string folder, ca_cert, server_cert, server_key, stranger_cert, stranger_key;
};

// Made at the first call and named in SSL_CERT_FILE; the same files afterwards.
inline const TestCa& test_ca() {
    static const TestCa made = [] {
        using namespace test_ca_detail;
        TestCa t;
        char tmpl[] = "/tmp/varokan_test_ca_XXXXXX";
        check(::mkdtemp(tmpl) != nullptr, "mkdtemp");
        t.folder = tmpl;
        t.ca_cert = t.folder + "/ca.crt";
        t.server_cert = t.folder + "/server.crt";
        t.server_key = t.folder + "/server.key";
        t.stranger_cert = t.folder + "/stranger.crt";
        t.stranger_key = t.folder + "/stranger.key";
        EVP_PKEY* ca_key = EVP_EC_gen("P-256");
        EVP_PKEY* server_key = EVP_EC_gen("P-256");
        EVP_PKEY* stranger_key = EVP_EC_gen("P-256");
        check(ca_key && server_key && stranger_key, "EVP_EC_gen");
        X509* ca = make_cert(ca_key, "Varokan test authority", ca_key, nullptr, true, 1);
        X509* server = make_cert(server_key, "127.0.0.1", ca_key, ca, false, 2);
        X509* stranger = make_cert(stranger_key, "127.0.0.1", stranger_key, nullptr, false, 3);
        write_pem(t.ca_cert, ca, nullptr);
        write_pem(t.server_cert, server, nullptr);
        write_pem(t.server_key, nullptr, server_key);
        write_pem(t.stranger_cert, stranger, nullptr);
        write_pem(t.stranger_key, nullptr, stranger_key);
        for (X509* c : {ca, server, stranger}) X509_free(c);
        for (EVP_PKEY* k : {ca_key, server_key, stranger_key}) EVP_PKEY_free(k);
        ::setenv("SSL_CERT_FILE", t.ca_cert.c_str(), 1);
        ::setenv("SSL_CERT_DIR", t.folder.c_str(), 1);
        return t;
    }();
    return made;
}

// One server on 127.0.0.1: "plain", "tls" (a certificate of the test authority) or
// "stranger" (a certificate nobody vouches for).
class TestWebServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit TestWebServer(const std::string& kind = "plain") {
        if (kind == "plain") {
            server_ = std::make_unique<httplib::Server>();
        } else {
            const TestCa& ca = test_ca();
            const bool own = kind == "tls";
            server_ = std::make_unique<httplib::SSLServer>(
                (own ? ca.server_cert : ca.stranger_cert).c_str(),
                (own ? ca.server_key : ca.stranger_key).c_str());
            tls_ = true;
        }
        server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Handler h;
            {
                std::lock_guard<std::mutex> lock(m_);
                ++hits_[req.path];
                last_agent_ = req.get_header_value("User-Agent");
                if (auto it = handlers_.find(req.path); it != handlers_.end()) h = it->second;
            }
            if (h)
                h(req, res);
            else
                res.status = 404;
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no port for the test web server");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~TestWebServer() {
        stopping_ = true;
        server_->stop();
        thread_.join();
    }

    // The address of `path` on this server.
    std::string url(const std::string& path = "") const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
               path;
    }
    void on(const std::string& path, Handler h) {
        std::lock_guard<std::mutex> lock(m_);
        handlers_[path] = std::move(h);
    }
    void serve(const std::string& path, const std::string& body,
               const std::string& type = "text/xml") {
        on(path, [body, type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type);
        });
    }
    void status(const std::string& path, int code) {
        on(path, [code](const httplib::Request&, httplib::Response& res) { res.status = code; });
    }
    void redirect(const std::string& path, const std::string& location, int code = 302) {
        on(path, [location, code](const httplib::Request&, httplib::Response& res) {
            res.status = code;
            res.set_header("Location", location);
        });
    }
    // Answers nothing until the server stops.
    void stall(const std::string& path) {
        on(path, [this](const httplib::Request&, httplib::Response& res) {
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.status = 503;
        });
    }
    // A body that never ends, sent as fast as it is read, until the server stops.
    void endless(const std::string& path) {
        on(path, [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/xml", [this](size_t, httplib::DataSink& sink) {
                static const std::string block(16 * 1024, ' ');
                if (stopping_) return false;
                return sink.write(block.data(), block.size());
            });
        });
    }
    // One byte every `every`, forever: each wait for data is short, the body never ends.
    void trickle(const std::string& path, std::chrono::milliseconds every) {
        on(path, [this, every](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/xml",
                                             [this, every](size_t, httplib::DataSink& sink) {
                                                 if (stopping_) return false;
                                                 std::this_thread::sleep_for(every);
                                                 return sink.write(" ", 1);
                                             });
        });
    }
    int hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int all_hits() const {
        std::lock_guard<std::mutex> lock(m_);
        int n = 0;
        for (const auto& [p, c] : hits_) n += c;
        return n;
    }
    std::string last_agent() const {
        std::lock_guard<std::mutex> lock(m_);
        return last_agent_;
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex m_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> hits_;
    std::string last_agent_;
};

}  // namespace varokan::testing
