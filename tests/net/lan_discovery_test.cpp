// Discovery on the loopback: the requests the server answers, and a client that accepts
// only the server whose certificate it has pinned.
#include "net/lan_discovery.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

// A UDP port of 127.0.0.1 that is free at the moment.
int free_udp_port() {
    // The port is left at zero in the bind, so the system picks a free one and getsockname reads
    // it back. Closing the socket releases it for the server to bind.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Sends `request` to the port and gives the reply, or "" after half a second.
std::string ask(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // A datagram may get no reply at all, so poll bounds the wait and recv runs only when
    // something has arrived. The empty string therefore stands for silence.
    pollfd p{fd, POLLIN, 0};
    std::string reply;
    if (::poll(&p, 1, 500) > 0) {
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) reply.assign(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return reply;
}

// Runs of blanks, tabs and line ends count as one separator, also at the edges. The word count
// must be exactly three and the magic must match in case and version.
TEST(DiscoveryWords, OnlyThreeWordsOpenedByTheMagicAreARequest) {
    const struct {
        const char* datagram;
        bool request;
    } cases[] = {{"VRDISC1 market 0123456789ab", true}, {"  VRDISC1 \t market  nonce \n", true},
                 {"VRDISC2 market nonce", false},       {"VRDISC1 market", false},
                 {"VRDISC1 market a b", false},         {"vrdisc1 market nonce", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(net::discovery_words(c.datagram).has_value(), c.request) << c.datagram;
    // The third word is cut to 40 characters, here from 60, instead of the request being refused.
    EXPECT_EQ((*net::discovery_words("VRDISC1 m " + std::string(60, 'n')))[2], std::string(40, 'n'));
}

class LanDiscovery : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        auto o = default_options();
        udp = free_udp_port();
        o.discovery_port = udp;
        start_server(o);
        // A fatal failure in SetUp skips the test body, so no test goes on to ask a port where
        // nothing listens.
        ASSERT_TRUE(server->discovery_running());
    }
    int udp = 0;
};

TEST_F(LanDiscovery, TheReplyNamesTheServerAndItsCertificateAndNothingOfTheJoinCode) {
    const std::string reply = ask(udp, "VRDISC1 market 0123456789ab");
    // Zeroed and filled to one byte less than its size, so the name stays terminated even if it is
    // cut.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // Compared as a whole string, so an extra field, such as one giving away the join code, or
    // another field order fails the test.
    EXPECT_EQ(reply, R"({"app":"Varokan","mode":"market","port":)" + std::to_string(server->port()) +
                         R"(,"name":"Çiçək Market","host":")" + host + R"(","fingerprint":")" +
                         server->fingerprint() + "\"}");
    // Another mode and a malformed request are both met with silence, not with an error reply.
    EXPECT_EQ(ask(udp, "VRDISC1 restoran 0123456789ab"), "");
    EXPECT_EQ(ask(udp, "hello"), "");
}

TEST_F(LanDiscovery, AClientFindsOnlyTheServerItHasPinned) {
    // discover() takes the LAN port and asks one above it, so udp - 1 makes it ask at udp.
    const auto found = net::discover("market", udp - 1, server->fingerprint(), 1.0, {"127.0.0.1"});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, "127.0.0.1");
    const auto start = std::chrono::steady_clock::now();
    // The server does reply here, but under another fingerprint, so the client goes on listening
    // until its 0.6 s are over. The check after it keeps that wait under a second.
    EXPECT_FALSE(net::discover("market", udp - 1, std::string(64, 'b'), 0.6, {"127.0.0.1"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(net::discover("restoran", udp - 1, server->fingerprint(), 0.6, {"127.0.0.1"}));
    EXPECT_FALSE(net::discover("market", udp - 1, "", 0.6, {"127.0.0.1"}));
    server->stop();
    EXPECT_FALSE(server->discovery_running());
    // The same mode, port and pin found the server at the start, so only its stopping explains the
    // empty result.
    EXPECT_FALSE(net::discover("market", udp - 1, server->fingerprint(), 0.6, {"127.0.0.1"}));
}

// A server whose LAN port changed answers at the shop's discovery port as well, where a
// till that knows only the old port looks for it too.
TEST_F(LanDiscovery, TheShopsDiscoveryPortFindsAServerWhoseLanPortChanged) {
    // The server from SetUp holds udp as its ordinary discovery port, which must be released
    // before the new one can take it as the shop's port.
    server->stop();
    auto o = default_options();
    o.discovery_port = 0;  // the new LAN port plus one
    o.shop_discovery_port = udp;
    start_server(o);
    ASSERT_TRUE(server->shop_discovery_running());
    // One below a free UDP port, so that the discovery port derived from it has no listener, as
    // after a move.
    const int old_port = free_udp_port() - 1;
    // Run first without the shop's port to show that the old port alone finds nothing; the next
    // call differs by {udp} and a longer limit.
    EXPECT_FALSE(net::discover_server("market", old_port, server->fingerprint(), 0.6, {"127.0.0.1"}));
    const auto found =
        net::discover_server("market", old_port, server->fingerprint(), 1.0, {"127.0.0.1"}, {udp});
    ASSERT_TRUE(found.has_value());
    // The port comes from the server's reply, so the till learns the new LAN port and not the one
    // it asked with.
    EXPECT_EQ(found->port, server->port());
    server->stop();
    EXPECT_FALSE(server->shop_discovery_running());
}

// Only a whole number within the port range is taken: text, zero, 70000 (above 65535), a fraction
// and a file that is not an object all fall back to 8766.
TEST(ShopDiscoveryPort, TheNetworkFilesPortOrTheDefaultOnesDiscoveryPort) {
    const struct {
        Record file;
        int port;
    } cases[] = {
        {Record::object(), 8766},
        {Record{{"discovery_port", 9100}}, 9100},
        {Record{{"discovery_port", "9100"}}, 8766},
        {Record{{"discovery_port", 0}}, 8766},
        {Record{{"discovery_port", 70000}}, 8766},
        {Record{{"discovery_port", 9.5}}, 8766},
        {Record(nullptr), 8766},
    };
    for (const auto& c : cases) EXPECT_EQ(net::shop_discovery_port(c.file), c.port) << c.file.dump();
}

TEST(BroadcastAddrs, TheGeneralBroadcastComesFirstWithoutRepeats) {
    const auto addrs = net::broadcast_addrs();
    ASSERT_FALSE(addrs.empty());
    EXPECT_EQ(addrs[0], "255.255.255.255");
    // Starts at 1 because the general broadcast was checked above; the rest must be subnet
    // broadcasts outside the loopback.
    for (size_t i = 1; i < addrs.size(); ++i) {
        EXPECT_EQ(addrs[i].substr(addrs[i].size() - 4), ".255");
        EXPECT_NE(addrs[i].rfind("127.", 0), 0u);
        // Counted over the whole list, so a repeat of the first address would fail as well.
        EXPECT_EQ(std::count(addrs.begin(), addrs.end(), addrs[i]), 1);
    }
}

}  // namespace
}  // namespace varokan::testing
