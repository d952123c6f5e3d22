// Plain HTTP POST on the shop's local network, for the fiscal registers: one interface and
// its cpp-httplib implementation. Never sent through a proxy, never redirected, and every
// network wait (connecting, sending, each read) has its own time limit.
//
// Threads: any thread; a poster keeps no state between posts. The fiscal worker calls it, and a
// post may wait there up to its time limits.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varokan::fiscal {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What the server answered: its status and body, also for an error status.
struct HttpAnswer {
    int status = 0;
    std::string body;
};

// Connecting, sending or receiving failed. `error_number` is the system's error number
// (Linux: 111 refused, 110 timed out, 113 no route to host, 101 network unreachable), 0
// when there is none; `text` the system's text. `request_sent` is true when the whole
// request went out before the failure: the server may then have acted on it.
class HttpFailure : public std::runtime_error {
  public:
    HttpFailure(int error_number, const std::string& text, bool request_sent)
        : std::runtime_error(text), error_number(error_number), request_sent(request_sent) {}
    int error_number;
    bool request_sent;
};

class HttpPoster {
  public:
    virtual ~HttpPoster() = default;
    // POSTs `body` to `url` ("http://host:port/path") with `headers`, allowing `timeout_s`
    // seconds for each network wait. Raises HttpFailure when no answer came; an answer with
    // any status is returned. A url that is not plain http raises std::invalid_argument.
    virtual HttpAnswer post(const std::string& url, const std::string& body,
                            const HttpHeaders& headers, double timeout_s) = 0;
};

// The cpp-httplib implementation. Each call uses a fresh connection, so a request is never
// repeated on a kept-alive socket.
std::shared_ptr<HttpPoster> make_http_poster();

// `bytes` as valid UTF-8: each byte that does not belong to a valid sequence becomes U+FFFD.
std::string utf8_repaired(const std::string& bytes);

}  // namespace varokan::fiscal
