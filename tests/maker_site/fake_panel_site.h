// A fake maker site for the maker panel on 127.0.0.1 over TLS (the test authority as the
// trusted root): it answers the panel's ping with the reply a test sets, keeps each ping it
// received, and serves pictures by path. Made, it becomes the program's maker site.
#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/maker_site.h"
#include "store/installation.h"
#include "tests/net/test_web_servers.h"

namespace varokan::testing_panel {

// One ping as the fake site received it.
struct Ping {
    std::string body, content_type, agent;
};

class FakePanelSite {
  public:
    FakePanelSite() {
        const varokan::testing::TestCa& ca = varokan::testing::test_ca();
        server_ = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
        server_->Post(net::PANEL_PING_PATH, [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_);
            pings_.push_back({req.body, req.get_header_value("Content-Type"),
                              req.get_header_value("User-Agent")});
            res.status = status_;
            res.set_content(reply_, "application/json");
        });
        server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            while (hold_ && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::lock_guard<std::mutex> lock(m_);
            ++gets_[req.path];
            const auto it = files_.find(req.path);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        use();
    }
    // Makes this site the program's maker site again (after a set-up put the installation's).
    void use() const { set_maker_site(origin(), std::string(32, '\x01')); }
    ~FakePanelSite() {
        stopping_ = true;
        server_->stop();
        thread_.join();
    }
    FakePanelSite(const FakePanelSite&) = delete;
    FakePanelSite& operator=(const FakePanelSite&) = delete;

    // "https://127.0.0.1:port": the site's own address, which news pictures must start with.
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return origin() + path; }

    // What the ping answers from now on.
    void reply(std::string body, int status = 200) {
        std::lock_guard<std::mutex> lock(m_);
        reply_ = std::move(body);
        status_ = status;
    }
    // A file served at `path` (a picture, or bytes that only claim to be one).
    void file(const std::string& path, std::string bytes) {
        std::lock_guard<std::mutex> lock(m_);
        files_[path] = std::move(bytes);
    }
    // While held, pictures are not answered: what shows before they come can be seen.
    void hold(bool on) { hold_ = on; }
    std::vector<Ping> pings() {
        std::lock_guard<std::mutex> lock(m_);
        return pings_;
    }
    int gets(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_);
        return gets_[path];
    }

  private:
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::string reply_ = "{}";
    int status_ = 200;
    std::vector<Ping> pings_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> gets_;
    std::atomic<bool> hold_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace varokan::testing_panel
