// The LAN server started as a process of its own over its own store, and a real HTTPS
// client on this computer that pairs with it, logs in and works as a till does.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "net/lan_server.h"
#include "net/lan_tls.h"
#include "net/main_thread_invoker.h"
#include "store/editions.h"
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

TEST(LanServerProcess, AClientPairsLogsInAndWorksWithAServerProcess) {
    TempDir dir;
    int report[2], hold[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::close(hold[1]);
        serve_in_child(dir.path().string(), report[1], hold[0]);
    }
    ::close(report[1]);
    ::close(hold[0]);
    std::istringstream started(read_line(report[0]));
    int port = 0;
    std::string fingerprint;
    started >> port >> fingerprint;
    ASSERT_GT(port, 0) << "the server process did not start";

    httplib::SSLClient client("127.0.0.1", port);
    net::pin_server_certificate(client, fingerprint);
    client.set_read_timeout(20);
    const Record paired = post(client, Record{{"kind", "pair"}, {"code", "246810"}, {"machine", "kassa-3"}});
    const std::string token = text_of(member(member(paired, "result"), "token"));
    ASSERT_EQ(token.size(), 64u) << paired.dump();
    const Record login = post(client, Record{{"kind", "login"}, {"token", token},
                                             {"username", "admin1"}, {"password", "123"}});
    const std::string session = text_of(member(login, "session"));
    ASSERT_FALSE(session.empty()) << login.dump();
    const Record wrote = post(client, Record{{"token", token}, {"session", session}, {"name", "audit"},
                                             {"args", {"lan_process", "bir"}}, {"rid", "p-1"}});
    EXPECT_FALSE(wrote.contains("error")) << wrote.dump();
    const Record journal = post(client, Record{{"token", token}, {"session", session},
                                               {"name", "list_audit"}, {"kwargs", {{"action", "lan_process"}}}});
    ASSERT_EQ(member(journal, "result").size(), 1u) << journal.dump();
    EXPECT_EQ(journal["result"][0]["username"], "admin1");

    ::close(hold[1]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(report[0]);
}

}  // namespace
}  // namespace varokan::testing
