// The host against a fake relay on 127.0.0.1 over TLS under the test authority: it
// registers and keeps its identity owner-only with the secret sealed; a request without a
// valid operator tag is refused unasked; one is refused and one accepted by the user's
// answer; the accepted one is joined and its first frame reaches the viewer's side.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "net/remote_help/desk_host.h"
#include "net/remote_help/desk_log.h"
#include "net/remote_help/test_pattern_grabber.h"
#include "tests/net/test_web_servers.h"
#include "tests/remote_help/relay_test_listener.h"

namespace varokan::remote_help {
namespace {

class RelaySideStream : public ByteStream {
  public:
    RelaySideStream(SSL* ssl, int fd) : ssl_(ssl), fd_(fd) {}
    ~RelaySideStream() override {
        SSL_free(ssl_);
        ::close(fd_);
    }
    size_t read_some(uint8_t* into, size_t size) override {
        int n = SSL_read(ssl_, into, static_cast<int>(size));
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    void write_all(const uint8_t* data, size_t size) override {
        if (SSL_write(ssl_, data, static_cast<int>(size)) != static_cast<int>(size))
            throw ConnectionError("bağlantı kəsildi");
    }
    void shutdown() noexcept override { ::shutdown(fd_, SHUT_RDWR); }
    void close() noexcept override { shutdown(); }

  private:
    SSL* ssl_;
    int fd_;
};

// Accepts TLS connections and sorts them by their first line.
class FakeDeskRelay {
  public:
    FakeDeskRelay() {
        auto l = testing::relay_test_listener();
        ctx_ = l.ctx;
        listen_ = l.fd;
        port_ = l.port;
        accepter_ = std::thread([this] { accept_loop(); });
    }
    ~FakeDeskRelay() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        accepter_.join();
        for (auto& t : handlers_)
            t.join();
        SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }

    // The first lines of the connections so far, and the channels by role.
    std::vector<nlohmann::json> lines() {
        std::lock_guard<std::mutex> lock(m_);
        return lines_;
    }
    std::shared_ptr<Chan> control() { return wait_for([this] { return control_; }); }
    std::shared_ptr<Chan> joined() { return wait_for([this] { return joined_; }); }
    bool wait_lines(size_t n) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return lines_.size() >= n; });
    }
    void close_all() {
        std::lock_guard<std::mutex> lock(m_);
        for (auto& c : chans_)
            c->close();
    }

  private:
    std::shared_ptr<Chan> wait_for(std::function<std::shared_ptr<Chan>()> get) {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return get() != nullptr; });
        return get();
    }
    void accept_loop() {
        for (;;) {
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0)
                return;
            handlers_.emplace_back([this, fd] { handle(fd); });
        }
    }
    void handle(int fd) {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            ::close(fd);
            return;
        }
        auto ch = std::make_shared<Chan>(std::make_unique<RelaySideStream>(ssl, fd));
        nlohmann::json first;
        try {
            first = ch->read_json();
        } catch (...) {
            return;
        }
        std::string op = first.value("op", "");
        if (op == "host")
            ch->send_json({{"ok", true}, {"id", "123456789"}, {"secret", "relay-secret-1"}});
        if (op == "join")
            ch->send_json({{"ok", true}});
        std::lock_guard<std::mutex> lock(m_);
        lines_.push_back(first);
        chans_.push_back(ch);
        if (op == "host")
            control_ = ch;
        if (op == "join")
            joined_ = ch;
        cv_.notify_all();
    }

    SSL_CTX* ctx_;
    int listen_, port_;
    std::thread accepter_;
    std::vector<std::thread> handlers_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<nlohmann::json> lines_;
    std::vector<std::shared_ptr<Chan>> chans_;
    std::shared_ptr<Chan> control_, joined_;
};

constexpr const char* kTestOperatorKey = "abcdefghijklmnopqrstuvwxyz0123456789";

class DeskRelay : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("desk_relay_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        set_desk_log_dir(dir_);
        config_.relay.endpoints = {{"127.0.0.1", relay_.port()}};
        config_.relay.server_name = "localhost";
        config_.operator_key = kTestOperatorKey;
        config_.data_dir = dir_;
        config_.installation_secret = "00ff00ff00ff00ff";
        tools_.make_grabber = [] { return std::make_unique<TestPatternGrabber>(); };
    }
    void TearDown() override {
        set_desk_log_dir({});
        std::filesystem::remove_all(dir_);
    }
    std::string log_text() {
        std::ifstream in(dir_ / "vrdesk.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    FakeDeskRelay relay_;
    std::filesystem::path dir_;
    DeskHostConfig config_;
    HostSessionTools tools_;
};

TEST_F(DeskRelay, RegistersKeepsIdentityAndAdmitsOnlyWhatTheUserAccepts) {
    std::mutex m;
    std::vector<DeskRequest> asked;
    std::vector<std::string> statuses;
    std::vector<bool> session_events;
    DeskHost::Callbacks cb;
    cb.on_status = [&](const std::string& s) {
        std::lock_guard<std::mutex> lock(m);
        statuses.push_back(s);
    };
    cb.on_request = [&](const DeskRequest& r, DeskHost::Answer accept, DeskHost::Answer deny) {
        std::lock_guard<std::mutex> lock(m);
        asked.push_back(r);
        // The user refuses "Operator" and accepts "Ali#Veli", in whichever order they come.
        (r.name == "Operator" ? deny : accept)();
        deny();  // a second answer does nothing
    };
    cb.on_session = [&](bool on, const DeskRequest&) {
        std::lock_guard<std::mutex> lock(m);
        session_events.push_back(on);
    };
    DeskHost host(config_, "Mağaza ə", cb, true, tools_);
    host.start();
    std::shared_ptr<Chan> control = relay_.control();
    ASSERT_NE(control, nullptr);
    for (int i = 0; i < 200 && host.id().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(host.id(), "123456789");
    EXPECT_EQ(relay_.lines()[0].dump(), "{\"id\":null,\"name\":\"Mağaza ə\",\"op\":\"host\",\"secret\":null}");

    // The identity file: owner-only, the secret sealed, read back whole.
    struct stat st;
    ASSERT_EQ(::stat((dir_ / "vrdesk_id.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream id_file(dir_ / "vrdesk_id.json");
    std::string id_text((std::istreambuf_iterator<char>(id_file)), {});
    EXPECT_EQ(id_text.find("relay-secret-1"), std::string::npos);
    EXPECT_EQ(host.load_identity(), (std::pair<std::string, std::string>{"123456789", "relay-secret-1"}));

    std::string tag = desk_op_tag(kTestOperatorKey, "123456789");
    const std::vector<std::pair<std::string, std::string>> requests = {
        {"s0", "Kənar"},                                            // no tag
        {"s1", "Kənar#" + desk_op_tag(kTestOperatorKey, "987654321")},  // another ID's tag
        {"s2", "Operator#" + tag},                                  // refused by the user
        {"s3", "Ali#Veli#" + tag},                                  // accepted by the user
    };
    for (const auto& [sid, name] : requests)
        control->send_json({{"ev", "request"}, {"sid", sid}, {"name", name}, {"from", "555000111"}});
    ASSERT_TRUE(relay_.wait_lines(5));
    std::shared_ptr<Chan> viewer = relay_.joined();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->recv().kind, 'I');

    std::vector<std::string> denied, joined;
    for (const auto& line : relay_.lines()) {
        if (line["op"] == "deny")
            denied.push_back(line["sid"]);
        if (line["op"] == "join") {
            joined.push_back(line["sid"]);
            EXPECT_EQ(line["secret"], "relay-secret-1");
        }
    }
    std::sort(denied.begin(), denied.end());
    EXPECT_EQ(denied, (std::vector<std::string>{"s0", "s1", "s2"}));
    EXPECT_EQ(joined, (std::vector<std::string>{"s3"}));
    {
        std::lock_guard<std::mutex> lock(m);
        ASSERT_EQ(asked.size(), 2u);
        std::sort(asked.begin(), asked.end(), [](const DeskRequest& a, const DeskRequest& b) { return a.name < b.name; });
        EXPECT_EQ(asked[0].name, "Ali#Veli");
        EXPECT_EQ(asked[1].name, "Operator");
        EXPECT_TRUE(asked[0].op);
        EXPECT_EQ(asked[0].from, "555000111");
        EXPECT_EQ(statuses.front(), "Serverə qoşulur…");
        EXPECT_EQ(statuses[1], "ok");
    }
    std::string log = log_text();
    EXPECT_NE(log.find("operator olmayan sorğu rədd edildi: 555000111 Kənar\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(kTestOperatorKey), std::string::npos) << "the key is never logged";
    EXPECT_EQ(host.session_count(), 1u);
    viewer->send('X');
    for (int i = 0; i < 300 && host.session_count() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(host.session_count(), 0u);
    host.stop();
    relay_.close_all();
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(session_events, (std::vector<bool>{true, false}));
}

TEST(DeskOpTag, TagsAndNames) {
    std::string id = "123456789", tag = desk_op_tag(kTestOperatorKey, id);
    EXPECT_EQ(tag.size(), 16u);
    std::string upper = tag;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(c));
    struct Case {
        nlohmann::json event;
        std::string name;
        bool op;
    };
    const std::vector<Case> cases = {
        {{{"name", "Ali#" + tag}}, "Ali", true},
        {{{"name", "A#B#" + tag}}, "A#B", true},
        {{{"name", "Ali#" + upper}}, "Ali", upper == tag},
        {{{"name", "Ali#" + tag.substr(1)}}, "Ali", false},
        {{{"name", "Ali#" + tag.substr(0, 15) + "ə"}}, "Ali", false},
        {{{"name", "Ali#"}}, "Ali", false},
        {{{"name", nullptr}}, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::make_pair(desk_read_request(c.event, kTestOperatorKey, id).name,
                                 desk_read_request(c.event, kTestOperatorKey, id).op),
                  std::make_pair(c.name, c.op))
            << c.event.dump();
}

}  // namespace
}  // namespace varokan::remote_help
