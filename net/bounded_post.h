// One JSON POST to a web service with a time limit on connecting and on each wait for data,
// and a bound on the reply's size, over net/web_get.h's checked client (trust roots, the
// host's name, plain HTTP only to this computer).
//
// Threads: a worker only; it blocks up to its limits.
#pragma once

#include <cstddef>
#include <string>

namespace varokan::net {

struct BoundedReply {
    // Answered: the server answered whole within the bound. TooBig: the body went past the
    // bound (nothing of it kept). Failed: no answer (address, connection, certificate, time).
    enum class Outcome { Answered, TooBig, Failed } outcome = Outcome::Failed;
    int status = 0;
    std::string body, content_type;
};

BoundedReply bounded_post(const std::string& url, const std::string& body, const std::string& agent,
                          int timeout_s, std::size_t max_bytes);

}  // namespace varokan::net
