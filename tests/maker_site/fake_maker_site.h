// A fake maker site on 127.0.0.1 over TLS (the test authority as the trusted root): it
// checks each request's signature, query order and multipart bytes as the real site would,
// keeps what it received and answers through the test's function. Made, it becomes the
// program's maker site with the test key.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/lan_wire.h"
#include "net/maker_site.h"
#include "store/digest.h"
#include "tests/net/test_web_servers.h"

namespace varokan::net::testing_site {

inline const std::string KEY_HEX = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
inline const std::string EMPTY_SHA = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

inline std::string key_bytes() { return *bytes_of_hex(KEY_HEX); }

// One request as the fake site received it.
struct Received {
    std::string path, query_text, content_type, sig_header, agent;
    std::string raw;  // the form parts' bytes as the site read them
    std::map<std::string, std::string> q;
    std::string sig_part, file_part;
};

// The query as it came, in order: the site reads it through httplib's parser too.
inline std::string raw_query_of(const httplib::Request& req) {
    std::string out;
    for (const char* k : {"op", "m", "a", "d", "i", "t", "s", "ts", "z", "n", "v"}) {
        if (!out.empty()) out += '&';
        out += std::string(k) + "=" + form_encode(req.get_param_value(k));
    }
    return out;
}

// The fake maker site: checks every request it gets and answers through `answer`.
class FakeMakerSite {
  public:
    using Answer = std::function<void(const Received&, httplib::Response&)>;

    FakeMakerSite() {
        const testing::TestCa& ca = testing::test_ca();
        server_ = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
        server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
          try {
            Received r;
            r.raw = req.body;
            r.path = req.path;
            r.content_type = req.get_header_value("Content-Type");
            r.sig_header = req.get_header_value("X-Sig");
            r.agent = req.get_header_value("User-Agent");
            for (const auto& [k, v] : req.params) r.q[k] = v;
            r.query_text = raw_query_of(req);
            read_parts(req, r);
            Answer a;
            {
                std::lock_guard<std::mutex> lock(m_);
                received_.push_back(r);
                a = answer_;
            }
            if (!signature_ok(r)) {
                res.status = 403;
                res.set_content(R"({"ok":false,"error":"İmza yanlışdır"})", "application/json");
                return;
            }
            if (a) a(r, res);
          } catch (const std::exception& e) {
            ADD_FAILURE() << "fake site: " << e.what();
            throw;
          }
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        use();
    }
    // Makes this site the program's maker site again (after something set up another).
    void use() const { set_maker_site("https://127.0.0.1:" + std::to_string(port_), key_bytes()); }
    ~FakeMakerSite() {
        server_->stop();
        thread_.join();
    }
    void answer(Answer a) {
        std::lock_guard<std::mutex> lock(m_);
        answer_ = std::move(a);
    }
    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(m_);
        return received_;
    }

    // As the site checks it: the signed fields from the query, the body digest from the
    // file part, under the shared key; the header and the "sig" part the same.
    static bool signature_ok(const Received& r) {
        auto q = [&](const char* k) { return r.q.count(k) ? r.q.at(k) : std::string(); };
        const std::string text = q("op") + "|" + q("m") + "|" + q("a") + "|" + q("d") + "|" +
                                 q("i") + "|" + q("t") + "|" + q("s") + "|" + q("ts") + "|" +
                                 sha256_hex(r.file_part);
        const std::string sig = hmac_sha256_hex(key_bytes(), text);
        return r.sig_header == sig && r.sig_part == sig;
    }

  private:
    // The two parts of the multipart body as the site's form reader sees them: exactly
    // "sig" and the file "f" named part.bin of type application/octet-stream.
    static void read_parts(const httplib::Request& req, Received& r) {
        if (req.files.size() != 2 || !req.has_file("sig") || !req.has_file("f")) return;
        const httplib::MultipartFormData f = req.get_file_value("f");
        if (f.filename != "part.bin" || f.content_type != "application/octet-stream") return;
        r.sig_part = req.get_file_value("sig").content;
        r.file_part = f.content;
        for (const auto& [name, part] : req.files) r.raw += part.content;
    }

    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    Answer answer_;
    std::vector<Received> received_;
};

}  // namespace varokan::net::testing_site
