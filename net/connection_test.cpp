#include "net/connection_test.h"

#include "net/http_call.h"

namespace varokan::net {

namespace {

constexpr double TEST_TIMEOUT_S = 4;

std::string field(const Record& rec, const char* key, const std::string& fallback) {
    const std::string v = text_of(member(rec, key));
    return v.empty() ? fallback : v;
}

}  // namespace

std::pair<bool, std::string> test_connection(const std::string& host, int port,
                                             const std::string& token) {
    Record ping;
    try {
        ping = http_get_json(host, port, "/ping", TEST_TIMEOUT_S);
    } catch (const std::exception& e) {
        return {false, std::string("Server tapılmadı: ") + e.what()};
    }
    Record answer;
    try {
        answer = http_post_json(host, port, "/rpc",
                                Record{{"token", token}, {"kind", "attr"}, {"name", "mode"}},
                                TEST_TIMEOUT_S);
    } catch (const HttpStatusError& e) {
        // An error status whose body is JSON is the server's own refusal, read below.
        answer = Record::parse(e.body, nullptr, false);
        if (answer.is_discarded() || !answer.is_object())
            return {false, std::string("Server xətası: ") + e.what()};
    } catch (const std::exception& e) {
        return {false, std::string("Əlaqə xətası: ") + e.what()};
    }
    if (answer.is_object() && answer.contains("error") && !answer["error"].is_null()) {
        const Record& err = answer["error"];
        const std::string msg = err.is_object() ? text_of(member(err, "msg")) : "";
        return {false, msg.empty() ? "Birləşmə kodu səhvdir" : msg};
    }
    return {true, "✓ Qoşuldu: " + field(ping, "name", "Varokan") + " (" +
                      text_of(member(ping, "mode")) + ", v" + text_of(member(ping, "version")) +
                      ")"};
}

}  // namespace varokan::net
