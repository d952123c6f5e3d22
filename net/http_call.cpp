/*
 * Makes a fresh client for each request, sends it, and turns the outcome into either a parsed
 * Record or an exception. Both request functions pass their result through one check, which
 * separates no answer, an error status and an unreadable body. No connection or other state is
 * kept between calls.
 */
#include "net/http_call.h"

#include <httplib.h>

#include <cmath>

namespace varokan::net {

namespace {

httplib::Client client_for(const std::string& host, int port, double timeout_s) {
    httplib::Client client(host, port);
    const auto sec = static_cast<time_t>(timeout_s);
    // The fraction left after the whole seconds becomes microseconds: 2.5 gives sec 2 and usec
    // 500000.
    const auto usec =
        static_cast<time_t>(std::lround((timeout_s - static_cast<double>(sec)) * 1e6));
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    return client;
}

// The reason of a failed request in the user's words.
std::string reason_of(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "bağlantı qurulmadı (ünvan və port düzdür?)";
        case httplib::Error::ConnectionTimeout:
            return "bağlantı vaxtında qurulmadı";
        case httplib::Error::Read:
            return "cavab gəlmədi";
        case httplib::Error::Write:
            return "sorğu göndərilmədi";
        default:
            return "şəbəkə xətası (" + httplib::to_string(error) + ")";
    }
}

Record answer_of(const httplib::Result& res) {
    // Without a response there is no status to read, so this test has to come first.
    if (!res) throw HttpUnreachable(reason_of(res.error()));
    if (res->status < 200 || res->status >= 300) throw HttpStatusError(res->status, res->body);
    // Parsing is told not to throw: a bad body comes back as a discarded value, which the next
    // line turns into the error. A body of plain null is valid JSON and passes.
    Record parsed = Record::parse(res->body, nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error("serverin cavabı oxunmadı");
    return parsed;
}

}  // namespace

Record http_get_json(const std::string& host, int port, const std::string& path, double timeout_s) {
    auto client = client_for(host, port, timeout_s);
    return answer_of(client.Get(path));
}

Record http_post_json(const std::string& host, int port, const std::string& path,
                      const Record& body, double timeout_s) {
    auto client = client_for(host, port, timeout_s);
    return answer_of(client.Post(path, body.dump(), "application/json"));
}

}  // namespace varokan::net
