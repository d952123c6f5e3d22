// The AI relay request against a fake relay on 127.0.0.1 over TLS (the test authority as
// the trusted root): one JSON line out, one value back, the next host after a failure, and
// bounds on what a relay that never stops can make the caller wait for or hold.
#include "net/ai_relay.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/net/test_web_servers.h"

namespace varokan::net {
namespace {

// A TLS relay answering each connection with `answer`: it reads the request line, then
// sends the pieces the answer gives (a piece "<wait>" pauses 300 ms) and closes.
class FakeRelay {
  public:
    using Answer = std::function<std::vector<std::string>(const std::string& line)>;

    explicit FakeRelay(Answer answer) : answer_(std::move(answer)) {
        ::signal(SIGPIPE, SIG_IGN);  // a client that went away is no crash of the relay
        const testing::TestCa& ca = testing::test_ca();
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_chain_file(ctx_, ca.server_cert.c_str());
        SSL_CTX_use_PrivateKey_file(ctx_, ca.server_key.c_str(), SSL_FILETYPE_PEM);
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeRelay() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }
    std::string last_line() {
        std::lock_guard<std::mutex> l(m_);
        return line_;
    }

  private:
    void serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            ++connections_;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                std::string line;
                char buf[4096];
                while (line.empty() || line.back() != '\n') {
                    const int n = SSL_read(ssl, buf, sizeof buf);
                    if (n <= 0) break;
                    line.append(buf, n);
                }
                {
                    std::lock_guard<std::mutex> l(m_);
                    line_ = line;
                }
                for (const std::string& piece : answer_(line)) {
                    if (piece == "<wait>") {
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                        continue;
                    }
                    if (SSL_write(ssl, piece.data(), static_cast<int>(piece.size())) <= 0) break;
                }
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(c);
        }
    }
    Answer answer_;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex m_;
    std::string line_;
    std::thread thread_;
};

// A port on which nothing listens.
int refused_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

FakeRelay::Answer say(std::vector<std::string> pieces) {
    return [pieces](const std::string&) { return pieces; };
}

TEST(AiRelay, TheRequestIsOneLineWithTheOperationFirst) {
    EXPECT_EQ(ai_request_line({{"q", "Bu gün satış"}, {"schema", "t(a)"}}),
              "{\"op\":\"ai\",\"q\":\"Bu gün satış\",\"schema\":\"t(a)\"}\n");
    EXPECT_EQ(ai_request_line({{"op", "ai2"}}), "{\"op\":\"ai2\"}\n");
    EXPECT_EQ(ai_request_line(nullptr), "{\"op\":\"ai\"}\n");
    EXPECT_EQ(ai_error_text("limit_ip"), ai_error_text("busy"));
    EXPECT_EQ(ai_error_text("unknown"), AI_ERRORS.at("ai"));
}

// The relay's name is checked also on the address entry; a refused first host moves on.
TEST(AiRelay, ARefusedHostMovesOnToTheNext) {
    testing::test_ca();
    FakeRelay relay(say({R"({"ok": true, "sql": "SELECT 1"})", "\n"}));
    const Record r = ai_request({{"q", "Satış"}},
                                {{"localhost", refused_port()}, {"127.0.0.1", relay.port()}}, 5);
    EXPECT_EQ(r, Record::parse(R"({"ok": true, "sql": "SELECT 1"})"));
    EXPECT_EQ(relay.last_line(), "{\"op\":\"ai\",\"q\":\"Satış\"}\n");
}

TEST(AiRelay, RepliesAreJoinedAndOnlyAFinalNewlineEndsThem) {
    testing::test_ca();
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        Record expected;  // null: the first host failed and the second answered
    } cases[] = {
        {"pieces", {"{\"ok\": tr", "<wait>", "ue, \"n\": 1}\n"}, {{"ok", true}, {"n", 1}}},
        {"newline inside", {"{\"ok\": true,\n\"n\": ", "<wait>", "2}\n"}, {{"ok", true}, {"n", 2}}},
        {"closed", {"{\"ok\": false, \"error\": \"busy\"}"}, {{"ok", false}, {"error", "busy"}}},
        {"nothing", {}, {{"ok", false}, {"error", "ai"}}},
        {"empty object", {"{}\n"}, {{"ok", false}, {"error", "ai"}}},
        {"false", {"false\n"}, {{"ok", false}, {"error", "ai"}}},
        {"two lines", {"{\"ok\": true}\n{\"ok\": true}\n"}, nullptr},
        {"not json", {"Gateway error\n"}, nullptr},
        {"bad utf-8", {"\"\xff\xfe\"\n"}, nullptr},
    };
    FakeRelay second(say({"{\"ok\": true, \"from\": \"second\"}\n"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRelay first(say(c.pieces));
        const Record r =
            ai_request({{"q", "x"}}, {{"localhost", first.port()}, {"127.0.0.1", second.port()}}, 5);
        if (c.expected.is_null()) {
            EXPECT_EQ(r, Record::parse(R"({"ok": true, "from": "second"})"));
        } else {
            EXPECT_EQ(r, c.expected);
        }
    }
}

TEST(AiRelay, NoUsableHostGivesTheNetRecordWithAShortDetail) {
    testing::test_ca();
    const std::string long_host(300, 'a');
    const Record r = ai_request({{"q", "x"}}, {{"127.0.0.1", refused_port()}, {long_host, 443}}, 2);
    EXPECT_EQ(r["ok"], false);
    EXPECT_EQ(r["error"], "net");
    EXPECT_LE(text_of(r["detail"]).size(), 120u);
    EXPECT_FALSE(text_of(r["detail"]).empty());
    EXPECT_EQ(ai_request({{"q", "x"}}, {}, 2)["error"], "net");
}

// A relay whose certificate does not carry the relay's name is not trusted.
TEST(AiRelay, ACertificateForAnotherNameFails) {
    testing::test_ca();
    FakeRelay relay(say({"{\"ok\": true}\n"}));
    const Record r = ai_request({{"q", "x"}}, {{"relay.example.invalid", relay.port()}}, 2);
    EXPECT_EQ(r["error"], "net");  // name look-up fails before anything is sent
    // The first entry names 127.0.0.2, which the relay's certificate does not cover.
    const Record named =
        ai_request({{"q", "x"}}, {{"127.0.0.2", refused_port()}, {"127.0.0.1", relay.port()}}, 2);
    EXPECT_EQ(named["error"], "net");  // the address entry still checks the relay's name
}

// A relay that trickles a reply forever, or sends one far too large, is cut off.
TEST(AiRelay, AnEndlessOrHugeReplyIsCutOff) {
    testing::test_ca();
    std::vector<std::string> trickle;
    for (int i = 0; i < 40; ++i) {
        trickle.push_back("<wait>");
        trickle.push_back(" ");
    }
    FakeRelay slow(say(trickle));
    RelayLimits limits;
    limits.total = std::chrono::seconds(2);
    const auto start = std::chrono::steady_clock::now();
    const Record r = ai_request({{"q", "x"}}, {{"localhost", slow.port()}}, 5, limits);
    EXPECT_EQ(r["error"], "net");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));

    FakeRelay huge(say({"\"" + std::string(200000, 'x'), "\"\n"}));
    limits = RelayLimits{};
    limits.max_reply = 100000;
    const Record big = ai_request({{"q", "x"}}, {{"localhost", huge.port()}}, 5, limits);
    EXPECT_EQ(big["error"], "net");
    EXPECT_NE(text_of(big["detail"]).find("böyük"), std::string::npos);
}

}  // namespace
}  // namespace varokan::net
