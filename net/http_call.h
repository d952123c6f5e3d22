// Plain HTTP requests to a shop server on the LAN, sent directly (never through a proxy
// configured on the computer), with JSON answers.
#pragma once

#include <stdexcept>
#include <string>

#include "store/record.h"

namespace varokan::net {

// The server could not be reached or did not answer in time; the text is the reason.
class HttpUnreachable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The server answered with an error status; `body` is what it sent.
class HttpStatusError : public std::runtime_error {
  public:
    HttpStatusError(int status, std::string body)
        : std::runtime_error("HTTP " + std::to_string(status)),
          status(status),
          body(std::move(body)) {}
    int status;
    std::string body;
};

// GET `path` and the answer read as JSON (a body that is not JSON raises
// std::runtime_error). `timeout_s` applies to connecting and to each read.
Record http_get_json(const std::string& host, int port, const std::string& path, double timeout_s);
// POST `body` as JSON to `path`, the answer read as JSON.
Record http_post_json(const std::string& host, int port, const std::string& path,
                      const Record& body, double timeout_s);

}  // namespace varokan::net
