/*
 * Sends one POST and gathers the reply piece by piece, so that an oversized body is stopped while
 * it arrives. `out` starts as Failed, which is what a refused address, an unusable client or a
 * broken transfer returns.
 */
#include "net/bounded_post.h"

#include <httplib.h>

#include "net/web_get.h"

namespace varokan::net {

BoundedReply bounded_post(const std::string& url, const std::string& body, const std::string& agent,
                          int timeout_s, std::size_t max_bytes) {
    BoundedReply out;
    const std::optional<WebAddress> a = parse_web_address(url);
    if (!a || !web_address_allowed(url)) return out;
    std::unique_ptr<httplib::ClientImpl> client = web_client(*a);
    if (!client->is_valid()) return out;
    client->set_connection_timeout(timeout_s, 0);
    client->set_read_timeout(timeout_s, 0);
    client->set_write_timeout(timeout_s, 0);
    // A redirect comes back as Answered with its 3xx status, so the body is sent to no address but
    // the one checked above.
    client->set_follow_location(false);
    client->set_keep_alive(false);
    httplib::Request req;
    req.method = "POST";
    req.path = a->path;
    req.headers = {{"Content-Type", "application/json"}, {"User-Agent", agent}};
    req.body = body;
    bool too_big = false;
    req.content_receiver = [&](const char* data, std::size_t n, uint64_t, uint64_t) {
        if (out.body.size() + n > max_bytes) {
            too_big = true;
            return false;
        }
        out.body.append(data, n);
        return true;
    };
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    const bool sent = client->send(req, res, err);
    // Asked before `sent`: a receiver that returns false makes send() fail as well, and the reply
    // would be reported as Failed.
    if (too_big) {
        out.body.clear();
        out.outcome = BoundedReply::Outcome::TooBig;
        return out;
    }
    if (!sent) return out;
    out.outcome = BoundedReply::Outcome::Answered;
    out.status = res.status;
    out.content_type = res.get_header_value("Content-Type");
    return out;
}

}  // namespace varokan::net
