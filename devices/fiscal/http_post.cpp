/*
 * Sends one HTTP POST through cpp-httplib and, when no answer comes, throws an HttpFailure that
 * tells a system error number and whether the request had gone out. A post splits the url into an
 * Address, builds a client for that call alone, times the exchange and hands a failure to
 * raise_failure, which may open a probe connection of its own to learn why connecting failed. The
 * request_sent flag matters most: OmnitechClient turns it into "not sent" or "outcome unknown".
 * Apart from that, utf8_repaired cleans answer bytes so that callers can parse and show them as
 * text.
 */
#include "devices/fiscal/http_post.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace varokan::fiscal {

namespace {

struct Address {
    std::string host;
    int port = 80;
    std::string path = "/";
};

Address parse_url(const std::string& url) {
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        throw std::invalid_argument("not an http url: " + url);
    Address a;
    const std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) a.path = rest.substr(slash);
    const size_t colon = authority.rfind(':');
    a.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // Digits only and at most five of them, so std::stoi below can neither stop half-way nor
        // overflow; 99999 gets through here and is refused by the range check.
        if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos ||
            port.size() > 5)
            throw std::invalid_argument("bad port in url: " + url);
        a.port = std::stoi(port);
    }
    if (a.host.empty() || a.port < 1 || a.port > 65535)
        throw std::invalid_argument("bad url: " + url);
    return a;
}

void set_timeouts(httplib::Client& client, double timeout_s) {
    const auto sec = static_cast<time_t>(timeout_s);
    // The library takes whole seconds and microseconds apart: 2.5 becomes 2 and 500000.
    const auto usec =
        static_cast<time_t>(std::lround((timeout_s - static_cast<double>(sec)) * 1e6));
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

// The library reports a failed connection without its system error number, so the
// connection is tried once more here, within the same time limit, to learn it. A refused
// or unreachable peer answers at once; one that does not answer counts as timed out.
int connect_error_number(const Address& a, double timeout_s) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(a.port);
    // A name that cannot be resolved is reported as an unreachable host, so the user reads that
    // there is no way to the register.
    if (getaddrinfo(a.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return EHOSTUNREACH;
    int error = ECONNREFUSED;
    // Non-blocking, so that connect returns at once and poll can hold the wait to the time limit;
    // a blocking connect would wait as long as the system likes.
    const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
    } else {
        if (connect(fd, found->ai_addr, found->ai_addrlen) == 0) {
            error = 0;
        } else if (errno != EINPROGRESS) {
            error = errno;
        } else {
            // A connection in progress turns writable when it ends, whether it succeeded or
            // failed, so SO_ERROR has to be read to tell which; 0 there means connected.
            pollfd p{fd, POLLOUT, 0};
            const int ready = poll(&p, 1, static_cast<int>(timeout_s * 1000));
            socklen_t len = sizeof error;
            if (ready <= 0)
                error = ETIMEDOUT;
            else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
                error = errno;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return error;
}

// Maps the library's error to a number, a text and the request_sent flag, and never returns.
// Connection and write errors count as not sent, read errors as sent. The wait is compared with 95
// % of the limit because a time-out may be measured slightly short: with 12 s, a failure after
// 11.4 s or more is a time-out.
[[noreturn]] void raise_failure(httplib::Error error, const Address& a, double timeout_s,
                                double waited_s) {
    switch (error) {
        case httplib::Error::ConnectionTimeout:
            throw HttpFailure(ETIMEDOUT, std::strerror(ETIMEDOUT), false);
        case httplib::Error::Connection: {
            // A connection attempt that used up its time limit is a time-out.
            if (waited_s >= timeout_s * 0.95)
                throw HttpFailure(ETIMEDOUT, std::strerror(ETIMEDOUT), false);
            const int number = connect_error_number(a, timeout_s);
            // Reachable now, yet the library could not connect: report what it said.
            if (number == 0) throw HttpFailure(0, "connection failed", false);
            throw HttpFailure(number, std::strerror(number), false);
        }
        case httplib::Error::Write:
            throw HttpFailure(EPIPE, std::strerror(EPIPE), false);
        case httplib::Error::Read:
            // A read that used up its time limit is a time-out; else the peer dropped the
            // connection before answering. Either way the request had gone out.
            if (waited_s >= timeout_s * 0.95)
                throw HttpFailure(ETIMEDOUT, std::strerror(ETIMEDOUT), true);
            throw HttpFailure(ECONNRESET, std::strerror(ECONNRESET), true);
        default:
            // Errors not told apart above count as sent, the cautious choice: the caller then
            // treats the outcome as unknown instead of assuming that nothing happened.
            throw HttpFailure(0, "HTTP error: " + httplib::to_string(error), true);
    }
}

class LibHttpPoster : public HttpPoster {
  public:
    HttpAnswer post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                    double timeout_s) override {
        const Address a = parse_url(url);
        httplib::Client client(a.host, a.port);
        set_timeouts(client, timeout_s);
        client.set_follow_location(false);
        client.set_keep_alive(false);
        httplib::Headers lib_headers;
        // The library takes the content type as an argument of its own, so it is picked out of the
        // headers, in whatever letter case it is written, and not passed on twice. If it is given
        // more than once, the last one counts.
        std::string content_type = "application/octet-stream";
        for (const auto& [name, value] : headers) {
            if (strcasecmp(name.c_str(), "Content-Type") == 0)
                content_type = value;
            else
                lib_headers.emplace(name, value);
        }
        // The steady clock is used because a change of the system time during the post would
        // falsify the waited time on which raise_failure decides.
        const auto started = std::chrono::steady_clock::now();
        auto result = client.Post(a.path, lib_headers, body, content_type);
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!result) raise_failure(result.error(), a, timeout_s, waited);
        return HttpAnswer{result->status, result->body};
    }
};

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t utf8_sequence(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    // Bounds of the second byte, narrowed below for four lead bytes: E0 and F0 would otherwise
    // admit overlong forms, ED the surrogates, and F4 code points above U+10FFFF. Later bytes have
    // the full range 80 to BF.
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the reads below
    // inside the string.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::shared_ptr<HttpPoster> make_http_poster() { return std::make_shared<LibHttpPoster>(); }

std::string utf8_repaired(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8_sequence(bytes, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so a valid character right after a bad byte is kept. A
            // text ending in the cut-off pair E2 82 gets two replacement characters.
            ++i;
        } else {
            out.append(bytes, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace varokan::fiscal
