/*
 * Vets a request's framing headers before its body is read, then reads the body under a size and a
 * pace limit. The first step sees headers alone, so a chunked body, which states no length, meets
 * the size limit in the second. Both report by HTTP status: 0 from the first or 200 from the
 * second means go on.
 */
#include "net/request_limits.h"

#include <strings.h>

#include <cstdlib>

namespace varokan::net {

namespace {

bool all_identity(const httplib::Request& req, const char* header) {
    const auto [first, last] = req.headers.equal_range(header);
    for (auto it = first; it != last; ++it)
        if (!it->second.empty() && ::strcasecmp(it->second.c_str(), "identity") != 0) return false;
    return true;
}

// The stated length, or -1 when it is no plain decimal number (a sign, a space, "1e9").
long long stated_length(const std::string& text) {
    // Eighteen digits always fit in a long long, so atoll cannot overflow; an empty value counts
    // as 0.
    if (text.empty() || text.size() > 18) return text.empty() ? 0 : -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return std::atoll(text.c_str());
}

}  // namespace

int refusal_before_body(const httplib::Request& req, size_t max_body) {
    if (!all_identity(req, "Content-Encoding")) return 415;
    const bool chunked = req.has_header("Transfer-Encoding");
    if (chunked && ::strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") != 0)
        return 501;
    long long length = 0;
    const auto [first, last] = req.headers.equal_range("Content-Length");
    for (auto it = first; it != last; ++it) {
        const long long one = stated_length(it->second);
        // Two lengths that differ leave the body's end in doubt.
        if (one < 0 || (it != first && one != length)) return 400;
        length = one;
    }
    if (static_cast<unsigned long long>(length) > max_body) return 413;
    if ((chunked || length > 0) && req.method != "POST") return 400;
    return 0;
}

BodyRead read_limited_body(const httplib::ContentReader& reader, size_t max_body,
                           const BodyPace& pace) {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    BodyRead out;
    const bool whole = reader([&](const char* data, size_t n) {
        // Compared by subtraction so that no sum can wrap; the text never outgrows max_body, so
        // the difference cannot go below zero.
        if (n > max_body - out.text.size()) {
            out.status = 413;
            return false;
        }
        out.text.append(data, n);
        // With the default pace, a body 7 s old is 2 s past its grace and must have reached 131072
        // bytes.
        const auto late = clock::now() - started - pace.grace;
        if (late > clock::duration::zero() &&
            static_cast<double>(out.text.size()) <
                static_cast<double>(pace.bytes_per_s) * std::chrono::duration<double>(late).count()) {
            out.status = 408;
            return false;
        }
        return true;
    });
    // A status the callback set is the real reason for the stop and is kept.
    if (!whole && out.status == 200) out.status = 400;
    return out;
}

}  // namespace varokan::net
