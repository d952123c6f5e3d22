// The maker's AI relay: one JSON line sent over TLS, one JSON value read back. The hosts
// are tried in order; every connection presents and checks the relay's host name (the host
// of the first entry, also on an entry that is a bare address), the certificate checked
// against the system's trusted authorities. The reply is bounded in size and the whole
// request in time, so a relay that trickles or never stops cannot hold the caller.
//
// Threads: worker threads only (it blocks for the whole request); no state between calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::net {

struct RelayHost {
    std::string host;
    int port = 443;
};

// The bounds of one request.
struct RelayLimits {
    std::chrono::seconds connect{12};      // connecting and the TLS handshake, per host
    std::size_t max_reply = 4u << 20;      // bytes of one reply; more fails that host
    std::chrono::seconds total{150};       // the whole request, every host included
};

// The error codes of the online question path and the user's text of each.
extern const std::map<std::string, std::string> AI_ERRORS;
// The user's text for a reply's error code; the "ai" text for a code not in the table.
std::string ai_error_text(const std::string& code);

// The request line: {"op": "ai"} with every field of `payload` added (a payload "op"
// replacing it), UTF-8 as it is, one newline at the end.
std::string ai_request_line(const Record& payload);

// Sends `payload` to the first host of `hosts` that gives a usable reply and returns that
// reply; `timeout_s` bounds the send and each read once the handshake is done. No usable
// reply from any host: {"ok": false, "error": "net", "detail": the last failure, at most 120
// characters}; a host that answered with nothing or an empty value: {"ok": false, "error":
// "ai"}, no further host tried.
Record ai_request(const Record& payload, const std::vector<RelayHost>& hosts,
                  double timeout_s = 75, const RelayLimits& limits = {});

}  // namespace varokan::net
