/*
 * Finds a shop server over IPv4 UDP and answers such searches. A search sends one text request to
 * each target and port, then reads replies until accepted() passes one or the time is up. On the
 * server, start() binds a socket and runs serve() on a thread, which checks each request with
 * discovery_words() and sends back what the reply callback gives. fd_ marks the responder as
 * running, and stopping_ is how stop() ends the loop before the socket is closed.
 */
#include "net/lan_discovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>

#include "net/lan_access.h"
#include "net/lan_link.h"
#include "net/network_config.h"
#include "store/digest.h"

namespace varokan::net {

namespace {

// The longest single poll, in milliseconds: it bounds how long stop() waits for an idle serve()
// loop and how far apart the passes of a search are.
constexpr int WAIT_MS = 250;
constexpr size_t REQUEST_MAX = 1024;
constexpr size_t REPLY_MAX = 4096;
constexpr size_t NONCE_MAX = 40;
constexpr int SEND_PASSES = 3;

// `address` must be dotted IPv4 text, as host names are not looked up, and `port` must fit 16
// bits: 65536 would wrap to 0.
sockaddr_in ipv4(const std::string& address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    return a;
}

// The reply of a server that has the pinned certificate and the asked mode.
// The LAN port a reply names when it is the server of `mode` with the certificate
// `fingerprint`; `asked` when it names none or no usable one.
std::optional<int> accepted(const std::string& datagram, const std::string& mode,
                            const std::string& fingerprint, int asked) {
    // With false as the last argument a malformed datagram gives a value that is no object instead
    // of throwing, so stray traffic is passed over.
    const Record r = Record::parse(datagram, nullptr, false);
    if (!r.is_object() || text_of(member(r, "app")) != "Varokan" || text_of(member(r, "mode")) != mode)
        return std::nullopt;
    // An empty pin matches nothing: a search without a fingerprint finds no server.
    if (fingerprint.empty() || !same_secret(text_of(member(r, "fingerprint")), fingerprint))
        return std::nullopt;
    const Record& port = member(r, "port");
    // With 8000 asked, a reply naming 9000 gives 9000, while 0, 70000 or a port sent as text gives
    // 8000.
    if (port.is_number_integer() && port.get<int64_t>() >= 1 && port.get<int64_t>() <= 65535)
        return static_cast<int>(port.get<int64_t>());
    return asked;
}

}  // namespace

std::vector<std::string> local_ips() {
    // The set gives the sorted order and drops an address that two interfaces share.
    std::set<std::string> ips;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, so the null test must come first.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        char buf[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, buf, sizeof buf);
        if (std::string(buf).rfind("127.", 0) != 0) ips.insert(buf);
    }
    ::freeifaddrs(list);
    return {ips.begin(), ips.end()};
}

std::optional<std::vector<std::string>> discovery_words(const std::string& datagram) {
    std::istringstream in(datagram.substr(0, REQUEST_MAX));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Exactly three words pass: "VRDISC1 market ab12" does, a request without a nonce or with a
    // fourth word does not.
    if (words.size() != 3 || words[0] != DISC_MAGIC) return std::nullopt;
    words[2] = words[2].substr(0, NONCE_MAX);
    return words;
}

DiscoveryResponder::DiscoveryResponder(Reply reply) : reply_(std::move(reply)) {}

DiscoveryResponder::~DiscoveryResponder() { stop(); }

bool DiscoveryResponder::start(const std::string& bind_address, int port) {
    // A second start() while running reports success and leaves the bound address and port as they
    // were.
    if (fd_ >= 0) return true;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = ipv4(bind_address, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return false;
    }
    // serve() reads both fields from its first turn, so they are set before the thread starts;
    // clearing stopping_ lets a stopped responder start again.
    fd_ = fd;
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void DiscoveryResponder::stop() {
    if (fd_ < 0) return;
    stopping_ = true;
    // The thread is joined before the socket closes, or serve() could poll a descriptor number the
    // system has since given to something else. The reply callback must not call stop(): the
    // thread would be joining itself.
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    fd_ = -1;
}

void DiscoveryResponder::serve() {
    char buf[REQUEST_MAX];
    while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        // A timeout or an error goes back to the loop test, where a stop is noticed.
        if (::poll(&p, 1, WAIT_MS) <= 0) continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0) continue;
        const auto words = discovery_words(std::string(buf, static_cast<size_t>(n)));
        if (!words) continue;
        Record reply;
        // An exception leaving this thread would end the whole program; caught here, a failing
        // callback costs only this one answer.
        try {
            reply = reply_((*words)[1]);
        } catch (...) {
            continue;
        }
        if (reply.is_null()) continue;
        const std::string out = reply.dump();
        ::sendto(fd_, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
}

std::vector<std::string> broadcast_addrs() {
    std::vector<std::string> out = {"255.255.255.255"};
    for (const std::string& ip : local_ips()) {
        const std::string b = ip.substr(0, ip.rfind('.')) + ".255";
        if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    }
    return out;
}

std::optional<std::string> discover(const std::string& mode, int port, const std::string& fingerprint,
                                    double timeout_s, std::vector<std::string> targets) {
    const auto found = discover_server(mode, port, fingerprint, timeout_s, std::move(targets));
    if (!found) return std::nullopt;
    return found->address;
}

int shop_discovery_port(const Record& network_file) {
    const Record& port = member(network_file, "discovery_port");
    if (port.is_number_integer() && port.get<int64_t>() >= 1 && port.get<int64_t>() <= 65535)
        return static_cast<int>(port.get<int64_t>());
    return disc_port(DEFAULT_PORT);
}

std::optional<FoundServer> discover_server(const std::string& mode, int port,
                                           const std::string& fingerprint, double timeout_s,
                                           std::vector<std::string> targets,
                                           const std::vector<int>& more_ports) {
    // For port 8000 and more_ports {8001, 9001} the list is {8001, 9001}: 8001 is already there,
    // and values of 0 or less are skipped.
    std::vector<int> ports = {disc_port(port)};
    for (int p : more_ports)
        if (p > 0 && std::find(ports.begin(), ports.end(), p) == ports.end()) ports.push_back(p);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return std::nullopt;
    // The system refuses to send to a broadcast address unless the socket has this option.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const std::string request =
        std::string(DISC_MAGIC) + " " + mode + " " + hex_of(random_bytes(6));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    std::optional<FoundServer> found;
    char buf[REPLY_MAX];
    for (int pass = 0; !found && std::chrono::steady_clock::now() < deadline; ++pass) {
        // Datagrams can get lost, so the first three passes send the request again and later ones
        // only listen. With no targets given, the broadcast addresses are worked out afresh for
        // each sending pass.
        if (pass < SEND_PASSES)
            for (const std::string& t : targets.empty() ? broadcast_addrs() : targets)
                for (int to_port : ports) {
                    const sockaddr_in to = ipv4(t, to_port);
                    ::sendto(fd, request.data(), request.size(), 0,
                             reinterpret_cast<const sockaddr*>(&to), sizeof to);
                }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, WAIT_MS) <= 0) continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0) continue;
        const auto lan_port = accepted(std::string(buf, static_cast<size_t>(n)), mode, fingerprint, port);
        // A reply that does not match uses up this pass but does not end the search.
        if (!lan_port) continue;
        char addr[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, addr, sizeof addr);
        found = FoundServer{addr, *lan_port};
    }
    ::close(fd);
    return found;
}

}  // namespace varokan::net
