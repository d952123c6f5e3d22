// A fake chat service of the maker's site on 127.0.0.1 over TLS (the test authority as the
// trusted root). It keeps one conversation: "send" adds a message of this shop, `answer`
// adds one of support and raises the unread count, "list" gives the messages after `since`
// with their files, "file" the bytes of a message's file. A test may set a raw reply for
// every request instead. Made, it becomes the program's maker site.
#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/maker_site.h"
#include "store/installation.h"
#include "store/record.h"
#include "tests/net/test_web_servers.h"

namespace varokan::testing_chat {

struct ChatHit {
    std::string body, content_type, agent;
    Record request;  // the body parsed
};

class FakeChatSite {
  public:
    FakeChatSite() {
        const varokan::testing::TestCa& ca = varokan::testing::test_ca();
        server_ = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
        server_->Post(net::CHAT_PATH, [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_);
            ChatHit hit{req.body, req.get_header_value("Content-Type"), req.get_header_value("User-Agent"),
                        Record::parse(req.body, nullptr, false)};
            hits_.push_back(hit);
            if (raw_status_) {
                res.status = raw_status_;
                res.set_content(raw_body_, raw_type_);
                return;
            }
            answer(hit.request, res);
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        use();
    }
    // Makes this site the program's maker site again (after a set-up put the installation's).
    void use() const { set_maker_site(origin(), std::string(32, '\x01')); }
    ~FakeChatSite() {
        server_->stop();
        thread_.join();
    }
    FakeChatSite(const FakeChatSite&) = delete;
    FakeChatSite& operator=(const FakeChatSite&) = delete;

    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

    // Every request from now on gets this answer (status 0: the conversation again).
    void raw(int status, std::string body, std::string type = "application/json") {
        std::lock_guard<std::mutex> lock(m_);
        raw_status_ = status;
        raw_body_ = std::move(body);
        raw_type_ = std::move(type);
    }
    // A reply of support, with a file when `file_name` is not empty.
    void support_says(const std::string& text, const std::string& file_name = "", std::string bytes = "") {
        std::lock_guard<std::mutex> lock(m_);
        Record m = message("out", text);
        if (!file_name.empty()) {
            m["file"] = {{"name", file_name}, {"size", static_cast<int64_t>(bytes.size())}};
            files_[m["id"].get<int64_t>()] = std::move(bytes);
        }
        messages_.push_back(m);
        ++unread_;
    }
    std::vector<ChatHit> hits() {
        std::lock_guard<std::mutex> lock(m_);
        return hits_;
    }
    std::vector<ChatHit> hits_of(const std::string& op) {
        std::vector<ChatHit> out;
        for (const ChatHit& h : hits())
            if (h.request.is_object() && h.request.value("op", "") == op) out.push_back(h);
        return out;
    }

  private:
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::vector<ChatHit> hits_;
    int raw_status_ = 0;
    std::string raw_body_, raw_type_;
    Records messages_;
    std::map<int64_t, std::string> files_;
    int64_t unread_ = 0, next_id_ = 1;

    Record message(const std::string& dir, const std::string& text) {
        return {{"id", next_id_++}, {"dir", dir}, {"text", text}, {"at", "2026-12-31 01:30"}, {"seen", false}};
    }
    void answer(const Record& r, httplib::Response& res) {
        const std::string op = r.is_object() ? r.value("op", "") : "";
        Record out = Record::object();
        if (op == "count") {
            out["unread"] = unread_;
        } else if (op == "list") {
            out["messages"] = Record::array();
            for (const Record& m : messages_)
                if (m["id"].get<int64_t>() > r.value("since", int64_t{0})) out["messages"].push_back(m);
            unread_ = 0;
        } else if (op == "send") {
            Record m = message("in", r.value("text", ""));
            if (r.contains("img")) m["img"] = 1;
            messages_.push_back(m);
        } else if (op == "file") {
            const auto it = files_.find(r.value("id", int64_t{0}));
            if (it == files_.end()) {
                res.status = 404;
                res.set_content(R"({"error": "Fayl tapılmadı"})", "application/json");
            } else {
                res.set_content(it->second, "application/octet-stream");
            }
            return;
        } else {
            out["error"] = "Naməlum əməliyyat";
        }
        res.set_content(out.dump(), "application/json");
    }
};

}  // namespace varokan::testing_chat
