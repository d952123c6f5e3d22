// The LAN server started as a process of its own over its own store, and a real HTTPS
// client on this computer that pairs with it, logs in and works as a till does.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "net/client_https.h"
#include "net/lan_server.h"
#include "net/lan_tls.h"
#include "net/main_thread_invoker.h"
#include "store/editions.h"
#include "tests/net/raw_tls_client.h"
#include "tests/net/served_store.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

// In the child: opens the store, starts the server on a free port, tells the parent the
// port and the certificate's fingerprint, and serves until the parent closes its pipe.
[[noreturn]] void serve_in_child(const std::string& folder, int report_fd, int hold_fd) {
    try {
        init_store_module(true);
        set_data_dir(folder);
        ServedStore served(folder, 0, "246810");
        const std::string line = std::to_string(served.port()) + " " + served.fingerprint() + "\n";
        if (::write(report_fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
        char c;
        while (::read(hold_fd, &c, 1) > 0) {
        }
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

// The first line the child writes, waiting at most 30 seconds.
std::string read_line(int fd) {
    std::string line;
    pollfd p{fd, POLLIN, 0};
    char c;
    while (line.empty() || line.back() != '\n') {
        if (::poll(&p, 1, 30000) <= 0 || ::read(fd, &c, 1) != 1) return line;
        line.push_back(c);
    }
    return line;
}

Record post(httplib::SSLClient& client, const Record& body) {
    auto res = client.Post("/rpc", body.dump(), "application/json");
    return res ? Record::parse(res->body, nullptr, false) : Record();
}

// The server in a child process over the store of `folder`, for as long as this lives.
class ServerChild {
  public:
    explicit ServerChild(const std::string& folder) {
        int report[2], hold[2];
        if (::pipe(report) != 0 || ::pipe(hold) != 0) return;
        child_ = ::fork();
        if (child_ < 0) return;
        if (child_ == 0) {
            ::close(report[0]);
            ::close(hold[1]);
            serve_in_child(folder, report[1], hold[0]);
        }
        ::close(report[1]);
        ::close(hold[0]);
        report_ = report[0];
        hold_ = hold[1];
        std::istringstream started(read_line(report_));
        started >> port_ >> fingerprint_;
    }
    ~ServerChild() {
        if (child_ > 0 && hold_ >= 0) (void)stop();
    }
    int port() const { return port_; }
    const std::string& fingerprint() const { return fingerprint_; }
    // A client pinned to the child's certificate.
    std::unique_ptr<httplib::SSLClient> client() const {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
        net::pin_server_certificate(*c, fingerprint_);
        c->set_read_timeout(20);
        return c;
    }
    // Lets the child end and gives its wait status.
    int stop() {
        ::close(hold_);
        hold_ = -1;
        int status = -1;
        if (::waitpid(child_, &status, 0) != child_) status = -1;
        ::close(report_);
        return status;
    }

  private:
    pid_t child_ = -1;
    int report_ = -1, hold_ = -1;
    int port_ = 0;
    std::string fingerprint_;
};

TEST(LanServerProcess, AClientPairsLogsInAndWorksWithAServerProcess) {
    TempDir dir;
    ServerChild server(dir.path().string());
    ASSERT_GT(server.port(), 0) << "the server process did not start";
    auto client = server.client();
    const Record paired = post(*client, Record{{"kind", "pair"}, {"code", "246810"}, {"machine", "kassa-3"}});
    const std::string token = text_of(member(member(paired, "result"), "token"));
    ASSERT_EQ(token.size(), 64u) << paired.dump();
    const Record login = post(*client, Record{{"kind", "login"}, {"token", token},
                                              {"username", "admin1"}, {"password", "123"}});
    const std::string session = text_of(member(login, "session"));
    ASSERT_FALSE(session.empty()) << login.dump();
    const Record wrote = post(*client, Record{{"token", token}, {"session", session}, {"name", "audit"},
                                              {"args", {"lan_process", "bir"}}, {"rid", "p-1"}});
    EXPECT_FALSE(wrote.contains("error")) << wrote.dump();
    const Record journal = post(*client, Record{{"token", token}, {"session", session},
                                                {"name", "list_audit"}, {"kwargs", {{"action", "lan_process"}}}});
    ASSERT_EQ(member(journal, "result").size(), 1u) << journal.dump();
    EXPECT_EQ(journal["result"][0]["username"], "admin1");

    const int status = server.stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A till of the server process probed by hand: an administrator who logged in and out there
// is named as a queued row's user, with no session and with a cashier's, and nothing runs;
// then the cashier's password is changed and the cashier's session is over.
TEST(LanServerProcess, ARowsUserNeedsALiveSessionAndAChangedUsersSessionEnds) {
    TempDir dir;
    ServerChild server(dir.path().string());
    ASSERT_GT(server.port(), 0) << "the server process did not start";
    auto client = server.client();
    const std::string token = text_of(member(
        member(post(*client, Record{{"kind", "pair"}, {"code", "246810"}, {"machine", "kassa-4"}}), "result"),
        "token"));
    ASSERT_EQ(token.size(), 64u);
    const auto login = [&](const char* user, const char* password) {
        return text_of(member(post(*client, Record{{"kind", "login"}, {"token", token},
                                                   {"username", user}, {"password", password}}),
                              "session"));
    };
    const auto call = [&](const std::string& session, const char* name, const Record& args,
                          const Record& by = nullptr) {
        Record body{{"token", token}, {"name", name}, {"args", args}, {"rid", uid()}};
        if (!session.empty()) body["session"] = session;
        if (!by.is_null()) body["by"] = by;
        return post(*client, body);
    };
    const std::string admin = login("admin1", "123");
    ASSERT_FALSE(call(admin, "add_user", {"kassa1", "pass11", "Kassir", "Leyla Kassir"}).contains("error"));
    post(*client, Record{{"kind", "logout"}, {"token", token}, {"session", admin}});
    const std::string cashier = login("kassa1", "pass11");
    ASSERT_FALSE(cashier.empty());

    const Record by_admin{{"username", "admin1"}};
    for (const std::string& session : {std::string(), cashier}) {
        for (const auto& [name, args] : std::vector<std::pair<const char*, Record>>{
                 {"add_user", {"yeni1", "pass55", "Admin", "Yeni Admin"}},
                 {"change_password", {"admin1", "ele777"}},
                 {"save_settings", {Record{{"business_name", "Oğru Market"}}}},
                 {"list_audit", Record::array()}}) {
            const Record r = call(session, name, args, by_admin);
            EXPECT_EQ(member(r, "error"), "PermissionError") << name << ": " << r.dump();
        }
    }

    const std::string again = login("admin1", "123");
    ASSERT_FALSE(again.empty()) << "the administrator's password is as it was";
    const Record users = call(again, "list_users", Record::array());
    ASSERT_EQ(member(users, "result").size(), 2u) << users.dump();
    ASSERT_EQ(call(again, "change_password", {"kassa1", "yeni111"})["result"], true);
    EXPECT_EQ(call(cashier, "completed_sales", Record::array()),
              (Record{{"error", "PermissionError"}, {"msg", "Sessiya bitib: yenidən daxil olun"}}));
    EXPECT_FALSE(login("kassa1", "yeni111").empty());

    const int status = server.stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A hundred and fifty connections that each hold a request thread for as long as the server
// lets them, then a till's call made as a till makes it.
TEST(LanServerProcess, ATillIsServedWhileManySlowOrIdleConnectionsAreOpen) {
    using namespace std::chrono;
    TempDir dir;
    ServerChild server(dir.path().string());
    ASSERT_GT(server.port(), 0) << "the server process did not start";
    net::HttpsRequest call{"127.0.0.1", server.port(), "POST", "/rpc", "", 15, server.fingerprint()};
    call.body = Record{{"kind", "pair"}, {"code", "246810"}, {"machine", "kassa-1"}}.dump();
    const std::string token =
        text_of(member(member(Record::parse(net::https_request(call).body, nullptr, false), "result"), "token"));
    ASSERT_EQ(token.size(), 64u);
    call.body = Record{{"token", token}, {"kind", "attr"}, {"name", "mode"}}.dump();
    const struct {
        const char* what;
        std::string sent;
    } cases[] = {
        {"a body announced and stopped", "POST /rpc HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n0123456789"},
        {"nothing after the handshake", ""},
    };
    for (const auto& c : cases) {
        // Opened side by side: a connection's handshake waits for a request thread of its own.
        std::vector<std::unique_ptr<RawTlsClient>> slow(150);
        std::atomic<size_t> opened{0};
        std::vector<std::thread> openers;
        for (auto& s : slow)
            openers.emplace_back([&, port = server.port()] {
                s = std::make_unique<RawTlsClient>(port);
                if (s->open() && (c.sent.empty() || s->send(c.sent))) ++opened;
            });
        for (const auto end = steady_clock::now() + 3s; opened < slow.size() && steady_clock::now() < end;)
            std::this_thread::sleep_for(10ms);
        // The till's call comes on a new connection, as after a pause of the till's.
        net::close_kept_connections("127.0.0.1", server.port());
        const auto t0 = steady_clock::now();
        const net::HttpsResult till = net::https_request(call);
        const auto waited = steady_clock::now() - t0;
        for (auto& t : openers) t.join();
        EXPECT_LT(waited, 5s) << c.what;
        EXPECT_EQ(till.status, 200) << c.what << ": " << till.why;
        EXPECT_EQ(member(Record::parse(till.body, nullptr, false), "result"), "market") << c.what;
        EXPECT_EQ(opened, slow.size()) << c.what;
        // Each gives up its thread within a few seconds: the server ends the connection.
        size_t ended = 0;
        for (auto& s : slow) ended += s->ended_within(duration_cast<milliseconds>(t0 + 8s - steady_clock::now()) + 1ms);
        EXPECT_EQ(ended, slow.size()) << c.what;
    }
}

}  // namespace
}  // namespace varokan::testing
