// What the LAN server accepts of a request's framing before and while its body is read: no
// compressed bodies (our clients never send one, and a small one can unpack to gigabytes),
// no body beyond the size limit however it is framed, and a body that keeps coming.
//
// Threads: any thread; pure checks (the request threads use them).
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace varokan::net {

// How slowly a body may come: after the grace time, at least `bytes_per_s` on average.
// A body that trickles would hold its request thread for as long as it liked.
struct BodyPace {
    std::chrono::milliseconds grace{5000};
    size_t bytes_per_s = 64 * 1024;
};

// The status a request is refused with before anything of its body is read, 0 when it may
// be read: 415 for a Content-Encoding other than identity, 413 for a stated length over
// `max_body`, 501 for a transfer coding other than chunked, 400 for a body on a request of
// another method than POST (nothing would read it, and its bytes would be taken for the
// next request).
int refusal_before_body(const httplib::Request& req, size_t max_body);

struct BodyRead {
    int status = 200;  // 413 when over the limit, 408 when too slow, 400 when broken off
    std::string text;
};

// Reads the body through `reader`, counting as it comes, chunked or not: it stops at once
// when the body grows over `max_body` or falls behind `pace`.
BodyRead read_limited_body(const httplib::ContentReader& reader, size_t max_body,
                           const BodyPace& pace = {});

}  // namespace varokan::net
