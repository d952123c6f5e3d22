/*
 * Fetches a web address with GET under one deadline, and supplies the address parsing and client
 * set-up that other HTTP code uses. web_get checks the address, makes one request through
 * web_get_once and, on a redirection, resolves the new address and goes round again with the time
 * that is left. A helper thread stops the client at the deadline, because the socket timeouts
 * bound only single waits. Refused addresses and failed requests come back as a WebReply with the
 * reason in why.
 */
#include "net/web_get.h"

#include "net/trust_roots.h"

#include <httplib.h>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace varokan::net {

namespace {

using WebClock = std::chrono::steady_clock;

// Empty text is no number here, so "host:" with nothing after the colon is refused before
// std::stoi could throw on it.
bool web_all_digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The parts of an absolute http(s) address; none for anything else. Addresses with user
// names ("user@host") or IPv6 literals are not read.
std::optional<WebAddress> web_address_of(const std::string& url) {
    WebAddress a;
    std::string rest;
    if (url.rfind("https://", 0) == 0) {
        a.tls = true;
        rest = url.substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else {
        return std::nullopt;
    }
    const std::size_t slash = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, slash);
    a.path = slash == std::string::npos ? "/" : rest.substr(slash);
    if (a.path[0] != '/') a.path = "/" + a.path;
    // The fragment is for the reader of a page and is not part of a request.
    if (const std::size_t hash = a.path.find('#'); hash != std::string::npos) a.path.resize(hash);
    if (authority.empty() || authority.find_first_of("@[] \t\r\n") != std::string::npos)
        return std::nullopt;
    a.port = a.tls ? 443 : 80;
    if (const std::size_t colon = authority.find(':'); colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // At most five digits keep std::stoi from overflowing; the range test after it drops 0 and
        // values such as 70000.
        if (!web_all_digits(port) || port.size() > 5) return std::nullopt;
        a.port = std::stoi(port);
        if (a.port <= 0 || a.port > 65535) return std::nullopt;
        authority.resize(colon);
    }
    if (authority.empty()) return std::nullopt;
    a.host = authority;
    return a;
}

bool web_loopback(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

bool web_allowed(const WebAddress& a) { return a.tls || web_loopback(a.host); }

WebReply web_failed(std::string why) {
    WebReply r;
    r.why = std::move(why);
    return r;
}

// Cuts the client's connection when the deadline passes before `disarm`.
class WebWatchdog {
  public:
    WebWatchdog(httplib::ClientImpl& client, WebClock::time_point deadline)
        : thread_([this, &client, deadline] {
              std::unique_lock<std::mutex> lock(m_);
              // Gives false only when the deadline has passed with disarmed_ still unset; the
              // predicate also covers stray wake-ups and a disarm that came before the wait began.
              if (!cv_.wait_until(lock, deadline, [this] { return disarmed_; })) {
                  fired_ = true;
                  // Released before stop, so that fired and disarm need not wait for the mutex
                  // while the connection is being cut.
                  lock.unlock();
                  client.stop();
              }
          }) {}
    ~WebWatchdog() { disarm(); }
    // May be called again, as the destructor does after an explicit call: joinable skips the
    // second join. Once it returns the thread has ended, so the client is no longer touched and
    // the answer of fired is final.
    void disarm() {
        {
            std::lock_guard<std::mutex> lock(m_);
            disarmed_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    bool fired() {
        std::lock_guard<std::mutex> lock(m_);
        return fired_;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool disarmed_ = false;
    bool fired_ = false;
    // Has to stay the last member. The thread starts while the object is being constructed and
    // uses the mutex, the condition variable and both flags at once.
    std::thread thread_;
};

std::unique_ptr<httplib::ClientImpl> web_client_for(const WebAddress& a) {
    return web_client(a);
}

void web_set_limits(httplib::ClientImpl& client, WebClock::duration left) {
    // Split into whole seconds and the rest, as httplib takes them: 2500 ms gives 2 s and 500000
    // µs.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    const time_t sec = static_cast<time_t>(us / 1000000);
    const time_t usec = static_cast<time_t>(us % 1000000);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

bool web_redirection(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request to `a`, redirections not followed: a 3xx comes back as a Status with its
// Location in `why`.
WebReply web_get_once(const WebAddress& a, const WebGet& req, WebClock::time_point deadline) {
    try {
        std::unique_ptr<httplib::ClientImpl> client = web_client_for(a);
        if (!client->is_valid()) return web_failed("no TLS client");
        web_set_limits(*client, deadline - WebClock::now());
        client->set_follow_location(false);
        // The path goes out as it stands in the address, so escapes already in it, such as "%20",
        // are not encoded a second time.
        client->set_url_encode(false);
        client->set_keep_alive(false);
        httplib::Headers headers;
        if (!req.user_agent.empty()) headers.emplace("User-Agent", req.user_agent);
        std::string body;
        bool too_big = false;
        // Declared after the client, so on an exception its destructor joins the thread before the
        // client is destroyed.
        WebWatchdog web_watchdog(*client, deadline);
        httplib::Result res = client->Get(
            a.path, headers, [](const httplib::Response&) { return true; },
            [&](const char* data, std::size_t n) {
                // Tested before appending, so body never grows past max_bytes; returning false
                // makes httplib abandon the transfer.
                if (body.size() + n > req.max_bytes) {
                    too_big = true;
                    return false;
                }
                body.append(data, n);
                return true;
            });
        web_watchdog.disarm();
        // The size and the time limit are asked about before httplib's own result, which would
        // show either one only as a general failed read or cancelled request.
        if (too_big)
            return web_failed("reply larger than " + std::to_string(req.max_bytes) + " bytes");
        if (web_watchdog.fired()) return web_failed("time limit");
        if (!res) return web_failed(httplib::to_string(res.error()));
        WebReply r;
        r.status = res->status;
        if (res->status >= 200 && res->status < 300) {
            r.outcome = WebReply::Outcome::Body;
            r.body = std::move(body);
        } else {
            r.outcome = WebReply::Outcome::Status;
            if (web_redirection(res->status)) r.why = res->get_header_value("Location");
        }
        return r;
    } catch (const std::exception& e) {
        return web_failed(e.what());
    }
}

// Where a Location header points, from the address that gave it.
std::string web_resolve(const WebAddress& from, const std::string& location) {
    if (location.rfind("https://", 0) == 0 || location.rfind("http://", 0) == 0) return location;
    // The port is always written out, so an address on a port of its own, such as 8443, keeps it
    // across a relative redirection.
    const std::string origin = std::string(from.tls ? "https://" : "http://") + from.host + ":" +
                               std::to_string(from.port);
    if (location.rfind("//", 0) == 0) return std::string(from.tls ? "https:" : "http:") + location;
    if (!location.empty() && location[0] == '/') return origin + location;
    // Searches backwards from the "?", so a slash inside the query does not count: from
    // "/a/b?x=/c" the location "d" leads to "/a/d". Without a query the search starts at the end
    // of the path.
    const std::size_t last = from.path.find_last_of('/', from.path.find('?'));
    return origin + from.path.substr(0, last + 1) + location;
}

}  // namespace

std::optional<WebAddress> parse_web_address(const std::string& url) {
    return web_address_of(url);
}

std::unique_ptr<httplib::ClientImpl> web_client(const WebAddress& a) {
    if (!a.tls) return std::make_unique<httplib::ClientImpl>(a.host, a.port);
    // SSLClient derives from ClientImpl, so callers hold plain and TLS clients through the same
    // pointer type.
    auto tls = std::make_unique<httplib::SSLClient>(a.host, a.port);
    tls->enable_server_certificate_verification(true);
    // The system's authorities are loaded at the first connection into this same store.
    if (tls->ssl_context()) add_trust_roots(SSL_CTX_get_cert_store(tls->ssl_context()));
    return tls;
}

// 2.5 becomes 2 s and 500000 µs. The limit starts anew for each wait, so a whole exchange can last
// longer than `seconds`.
void set_wait_limits(httplib::ClientImpl& client, double seconds) {
    const auto whole = static_cast<time_t>(seconds);
    const auto micros = static_cast<time_t>(std::lround((seconds - static_cast<double>(whole)) * 1e6));
    client.set_connection_timeout(whole, micros);
    client.set_read_timeout(whole, micros);
    client.set_write_timeout(whole, micros);
}

bool web_address_allowed(const std::string& url) {
    const std::optional<WebAddress> a = web_address_of(url);
    return a && web_allowed(*a);
}

WebReply web_get(const WebGet& req) {
    // Taken once, before the loop, so all redirections share one time limit.
    const WebClock::time_point deadline = WebClock::now() + req.limit;
    std::string url = req.url;
    for (int hop = 0;; ++hop) {
        const std::optional<WebAddress> a = web_address_of(url);
        if (!a) return web_failed("not an http(s) address: " + url);
        if (!web_allowed(*a)) return web_failed("plain http outside this computer: " + url);
        if (WebClock::now() >= deadline) return web_failed("time limit");
        WebReply r = web_get_once(*a, req, deadline);
        // Everything but a redirection with a Location is the final answer: a body, a failure, a
        // 404, or a 302 that names no target.
        if (r.outcome != WebReply::Outcome::Status || !web_redirection(r.status) || r.why.empty())
            return r;
        // hop starts at 0, so with a maximum of 5 up to six requests are made, and a redirection
        // in the sixth reply is refused.
        if (hop == MAX_REDIRECTS) return web_failed("too many redirections");
        url = web_resolve(*a, r.why);
        // A redirection never leads from HTTPS (or from this computer) to plain HTTP.
        if (url.rfind("https://", 0) != 0)
            return web_failed("redirection to a plain address: " + url);
    }
}

}  // namespace varokan::net
