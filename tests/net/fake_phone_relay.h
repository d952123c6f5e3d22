// A phone relay of a test on 127.0.0.1 over TLS under the test run's own certificate
// authority (tests/net/test_web_servers.h): it keeps shops, pairing digests, phones, the
// messages waiting for each shop until acknowledged and the boxes waiting for each phone,
// and can be stopped and started again on the same port with everything it held.
//
// With it, the test phone: joins by the pairing text, sends sealed messages and reads the
// shop's sealed replies and snapshots.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/vrbridge_seal.h"
#include "store/digest.h"
#include "store/record.h"
#include "tests/net/test_web_servers.h"

namespace varokan::testing {

class FakePhoneRelay {
  public:
    FakePhoneRelay() { open(0); }
    ~FakePhoneRelay() { close(); }
    FakePhoneRelay(const FakePhoneRelay&) = delete;
    FakePhoneRelay& operator=(const FakePhoneRelay&) = delete;

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/relay"; }
    // The relay goes away (connections are refused) and comes back on the same port.
    void close() {
        if (!server_) return;
        server_->stop();
        thread_.join();
        server_.reset();
    }
    void reopen() { open(port_); }

    // Counts of what reached the relay, by operation.
    int calls(const std::string& op) {
        std::lock_guard lock(m_);
        return calls_[op];
    }
    // Messages waiting for the shop (not acknowledged yet).
    size_t waiting() {
        std::lock_guard lock(m_);
        return queue_.size();
    }
    // Bytes of the last push body.
    size_t last_push_bytes() {
        std::lock_guard lock(m_);
        return last_push_bytes_;
    }
    // A packet as a relay that ignored a drop would deliver it: from `dev` with `box`.
    void inject(const std::string& dev, const std::string& box) {
        std::lock_guard lock(m_);
        queue_.push_back(Record{{"seq", ++seq_}, {"dev", dev}, {"box", box}});
    }
    bool has_phone(const std::string& dev) {
        std::lock_guard lock(m_);
        return phones_.count(dev) > 0;
    }

  private:
    struct Phone {
        std::string token;
        std::vector<Record> boxes;  // {kind, box}
        double seen = 0;
    };

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::map<std::string, int> calls_;
    std::string shop_, shop_token_;
    std::map<std::string, bool> codes_;  // digests of open pairing codes
    std::map<std::string, Phone> phones_;
    std::vector<Record> queue_;
    int64_t seq_ = 0;
    int phone_no_ = 0;
    size_t last_push_bytes_ = 0;

    void open(int port) {
        const TestCa& ca = test_ca();
        server_ = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
        server_->Post("/relay", [this](const httplib::Request& req, httplib::Response& res) {
            Record body = Record::parse(req.body, nullptr, false);
            Record out;
            int status = 200;
            {
                std::lock_guard lock(m_);
                if (field(body, "op") == "push") last_push_bytes_ = req.body.size();
                ++calls_[field(body, "op")];
                try {
                    out = answer(body);
                } catch (const std::exception& e) {
                    out = Record{{"error", e.what()}};
                    status = 403;
                }
            }
            res.status = status;
            res.set_content(out.dump(), "application/json");
        });
        if (port == 0) {
            port_ = server_->bind_to_any_port("127.0.0.1");
        } else {
            for (int i = 0; i < 100 && !server_->bind_to_port("127.0.0.1", port); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    static double seconds() {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    void check_shop(const Record& b) {
        if (field(b, "shop") != shop_ || field(b, "token") != shop_token_ || shop_.empty())
            throw std::runtime_error("mağaza tanınmadı");
    }
    Phone& check_phone(const Record& b) {
        auto it = phones_.find(field(b, "dev"));
        if (field(b, "shop") != shop_ || it == phones_.end() || it->second.token != field(b, "token"))
            throw std::runtime_error("telefon tanınmadı");
        it->second.seen = seconds();
        return it->second;
    }

    Record answer(const Record& b) {
        const std::string op = field(b, "op");
        if (op == "register") {
            shop_ = "shop" + random_hex(4);
            shop_token_ = random_hex(16);
            return Record{{"shop", shop_}, {"token", shop_token_}};
        }
        if (op == "join") {
            const std::string digest = sha256_hex(field(b, "code"));
            if (field(b, "shop") != shop_ || !codes_.count(digest)) throw std::runtime_error("kod səhvdir");
            codes_.erase(digest);
            const std::string dev = "d" + std::to_string(++phone_no_);
            phones_[dev] = Phone{random_hex(16), {}, seconds()};
            queue_.push_back(Record{{"seq", ++seq_}, {"dev", dev}, {"join", digest}, {"box", field(b, "box")}});
            return Record{{"dev", dev}, {"token", phones_[dev].token}};
        }
        if (op == "send") {
            check_phone(b);
            queue_.push_back(Record{{"seq", ++seq_}, {"dev", field(b, "dev")}, {"box", field(b, "box")}});
            return Record::object();
        }
        if (op == "fetch") {
            Phone& p = check_phone(b);
            Record items = Record::array();
            for (const Record& box : p.boxes) items.push_back(box);
            p.boxes.clear();
            return Record{{"items", items}};
        }
        check_shop(b);
        if (op == "pair") {
            codes_[field(b, "code")] = true;
            return Record::object();
        }
        if (op == "pull") {
            std::vector<Record> left;
            for (const Record& m : queue_) {
                bool acked = false;
                for (const Record& a : member(b, "ack")) acked = acked || a == m["seq"];
                if (!acked) left.push_back(m);
            }
            queue_ = left;
            Record devs = Record::array();
            for (const auto& [dev, p] : phones_) devs.push_back(Record{{"dev", dev}, {"seen", p.seen}});
            return Record{{"msgs", Record(queue_)}, {"devs", devs}};
        }
        if (op == "push") {
            for (const Record& item : member(b, "items")) {
                auto it = phones_.find(field(item, "dev"));
                if (it == phones_.end()) continue;  // a dropped phone gets nothing
                auto& boxes = it->second.boxes;
                if (field(item, "kind") != "reply")
                    for (auto i = boxes.begin(); i != boxes.end();)
                        i = field(*i, "kind") == field(item, "kind") ? boxes.erase(i) : i + 1;
                boxes.push_back(Record{{"kind", item["kind"]}, {"box", item["box"]}});
            }
            return Record::object();
        }
        if (op == "drop") {
            phones_.erase(field(b, "dev"));
            return Record::object();
        }
        throw std::runtime_error("naməlum əməliyyat");
    }
};

// The phone app as the test drives it: joined by the pairing text, it sends sealed messages
// and opens what the shop sealed for it.
class TestBridgePhone {
  public:
    explicit TestBridgePhone(const std::string& pairing_text) {
        const Record p = Record::parse(pairing_text);
        url_ = field(p, "u");
        shop_ = field(p, "s");
        code_ = field(p, "c");
        key_ = base64_decode(field(p, "k")).value_or("");
    }
    // Joins under `name`; the relay's device id.
    std::string join(const std::string& name) {
        const Record r = post(Record{{"op", "join"}, {"shop", shop_}, {"code", code_},
                                     {"box", seal(Record{{"t", "join"}, {"name", name}})}});
        dev_ = field(r, "dev");
        token_ = field(r, "token");
        return dev_;
    }
    // Sends message `msg` of kind `t` with id `id`.
    Record send(const std::string& t, const std::string& id, Record msg) {
        msg["t"] = t;
        msg["id"] = id;
        return send_box(seal(msg));
    }
    Record send_box(const std::string& box) {
        return post(Record{{"op", "send"}, {"shop", shop_}, {"dev", dev_}, {"token", token_}, {"box", box}});
    }
    std::string seal(const Record& msg) const {
        return net::vrbridge::seal_box(key_, shop_, net::vrbridge::UPWARD, msg.dump());
    }
    // Fetches what waits and keeps it: replies by the id they answer, the latest catalogue.
    // False when the relay refused the phone.
    bool fetch() {
        const Record r = post(Record{{"op", "fetch"}, {"shop", shop_}, {"dev", dev_}, {"token", token_}});
        if (r.contains("error")) return false;
        for (const Record& item : member(r, "items")) {
            const auto clear = net::vrbridge::open_box(key_, shop_, net::vrbridge::DOWNWARD, field(item, "box"));
            if (!clear) throw std::runtime_error("a box did not open");
            Record m = Record::parse(*clear);
            if (field(item, "kind") == "catalogue")
                catalogue = m;
            else
                replies.push_back(m);
        }
        return true;
    }
    // The latest reply to message `id`, or nothing yet.
    std::optional<Record> reply_to(const std::string& id) const {
        for (auto r = replies.rbegin(); r != replies.rend(); ++r)
            if (field(*r, "re") == id) return *r;
        return std::nullopt;
    }
    const std::string& dev() const { return dev_; }
    const std::string& key() const { return key_; }
    const std::string& shop() const { return shop_; }

    Record catalogue;
    std::vector<Record> replies;

  private:
    std::string url_, shop_, code_, key_, dev_, token_;

    Record post(const Record& body) const {
        const std::string rest = url_.substr(std::string("https://").size());
        const size_t slash = rest.find('/');
        const std::string host_port = rest.substr(0, slash);
        const size_t colon = host_port.find(':');
        httplib::SSLClient client(host_port.substr(0, colon), std::stoi(host_port.substr(colon + 1)));
        client.enable_server_certificate_verification(true);
        client.set_ca_cert_path(test_ca().ca_cert.c_str());
        client.set_read_timeout(20);
        auto r = client.Post(rest.substr(slash), body.dump(), "application/json");
        if (!r) throw std::runtime_error("the relay did not answer");
        return Record::parse(r->body);
    }
};

}  // namespace varokan::testing
