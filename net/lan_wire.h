// The LAN service's wire form: reading a request body within its limits, writing a reply
// body (tagged values, UTF-8 letters as they are, gzip above the threshold), and the error
// bodies, whose texts are the store's Azerbaijani ones.
//
// Threads: any thread; pure functions (the request threads use them).
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::net {

// How deep a request body may nest lists and records, counted before it is parsed.
inline constexpr size_t MAX_BODY_DEPTH = 32;

// True when `text` opens more than `limit` lists or records inside each other (brackets
// inside JSON strings do not count).
bool nesting_exceeds(const std::string& text, size_t limit);

// The request body as a decoded record, or nothing when it is too deep, is not UTF-8 JSON,
// carries a malformed tag, or is not a record.
std::optional<Record> read_request_body(const std::string& body, size_t depth_limit);

struct WireReply {
    int status = 200;
    std::string body;
    bool gzipped = false;
};

// The bytes of a reply: `obj` tagged and written as JSON, compressed with gzip at level 5
// when the client accepts it and the plain body is longer than 2048 bytes. Raises when
// `obj` cannot be written as JSON (text that is not UTF-8).
WireReply make_reply(int status, const Record& obj, bool accepts_gzip);

// gzip (RFC 1952) of `data` at `level`.
std::string gzip_compress(const std::string& data, int level);
std::string gzip_decompress(const std::string& data);

// {"error": kind, "msg": text}.
Record error_body(const std::string& kind, const std::string& msg);

// The error body for a failure of a request's work. Refusals (ValueError, PermissionError)
// keep their kind and text; the store's other errors, a call that does not fit the
// operation and the window thread's time-out travel as "RuntimeError" with their kind and
// text. The text of any other exception comes from a library: it goes to the network log
// and the peer is told only that the server failed.
Record error_body_of(std::exception_ptr error);

}  // namespace varokan::net
