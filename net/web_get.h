// One GET of a file from a web service on the internet (the weather forecast, the central
// bank's daily rates), with the checks every such call needs:
// - HTTPS with the server's certificate checked against the system's trusted authorities
//   (OpenSSL's default paths, so SSL_CERT_FILE / SSL_CERT_DIR name others) and its name
//   against the host; plain HTTP only to this computer itself (127.x.x.x, localhost);
// - redirections followed only to HTTPS addresses, at most MAX_REDIRECTS of them;
// - one time limit for the whole call, redirections and every wait for data included: at
//   the limit the connection is cut, whatever the server is doing;
// - a size limit on the reply, so an endless body cannot fill memory.
//
// Threads: any thread; the call blocks the calling thread up to its limit, so the window
// thread never makes it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class ClientImpl;
}

namespace varokan::net {

inline constexpr int MAX_REDIRECTS = 5;
inline constexpr std::size_t WEB_REPLY_MAX = 1 << 20;

struct WebGet {
    std::string url;         // "https://host[:port]/path?query"
    std::string user_agent;  // sent as the header User-Agent when not empty
    std::chrono::milliseconds limit{8000};
    std::size_t max_bytes = WEB_REPLY_MAX;
};

struct WebReply {
    // Body: a 2xx answer, its body whole. Status: the server answered with another status
    // (no file there). Failed: no answer to go by (no connection, a refused address or
    // certificate, the time or size limit, a redirection elsewhere than HTTPS).
    enum class Outcome { Body, Status, Failed } outcome = Outcome::Failed;
    int status = 0;
    std::string body;
    std::string why;  // what failed, for a log; never shown as it is
};

WebReply web_get(const WebGet& req);

// The parts of an absolute http(s) address.
struct WebAddress {
    bool tls = false;
    std::string host;
    int port = 0;
    std::string path;  // with its query; "/" at least
};

// The parts of `url`; none for anything but an absolute http(s) address without a user name.
std::optional<WebAddress> parse_web_address(const std::string& url);
// A client for `a`: over TLS the server's certificate is checked against the system's trusted
// authorities and the program's own roots (net/trust_roots.h), and its name against the host.
std::unique_ptr<httplib::ClientImpl> web_client(const WebAddress& a);

// Bounds connecting, and every wait for data each way, to `seconds` on `client`.
void set_wait_limits(httplib::ClientImpl& client, double seconds);

// Whether `url` may be asked at all: an https address, or an http one of this computer.
bool web_address_allowed(const std::string& url);

}  // namespace varokan::net
