/*
 * Tests a server in two steps: a /ping that shows it answers, then prove_link, which shows that it
 * accepts this computer. A pairing found in the book supplies both the pinned fingerprint and the
 * device token; without one the join code is exchanged for a new pairing, which goes into the
 * book. Failures travel as a Proof or a (false, message) pair, and exceptions become the same pair
 * at the outer edge.
 */
#include "net/connection_test.h"

#include "net/client_https.h"
#include "net/client_link.h"
#include "net/lan_link.h"
#include "net/network_pairings.h"

namespace varokan::net {

namespace {

// Applies to each request: a test that pings, is refused with 403 and then pairs again makes
// three, so it can wait about 12 seconds.
constexpr double TEST_TIMEOUT_S = 4;

std::string field(const Record& rec, const char* key, const std::string& fallback) {
    const std::string v = text_of(member(rec, key));
    return v.empty() ? fallback : v;
}

// The reply body as a JSON record, or nothing.
std::optional<Record> json_of(const HttpsResult& res) {
    try {
        // With exceptions off, bad JSON parses to a discarded value, which is not an object and so
        // ends as nothing.
        Record parsed = Record::parse(reply_text(res), nullptr, false);
        if (parsed.is_object()) return parsed;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

struct Proof {
    bool ok = false;
    std::string message;  // the reason when not ok
};

// With `paired`, an attribute request as that pairing; without, a pairing with the code.
Proof prove_link(const std::string& host, int port, const std::string& token, PairingBook& book,
                 const std::optional<Pairing>& paired) {
    // May call itself once, after a 403: the nested call passes no pairing, so it cannot reach
    // that branch again.
    const std::string server = host + ":" + std::to_string(port);
    const Record body =
        paired ? Record{{"token", paired->device_token}, {"kind", kinds::ATTR}, {"name", "mode"}}
               : Record{{"kind", kinds::PAIR}, {"code", token}, {"machine", machine_id()}};
    const HttpsResult res = https_request(HttpsRequest{host, port, "POST", "/rpc", body.dump(),
                                                       TEST_TIMEOUT_S,
                                                       paired ? paired->fingerprint : "", false});
    const std::optional<Record> reply = json_of(res);
    // The server showing the pinned certificate no longer knows this computer (its data was
    // set up anew): the join code the user has just typed pairs it again.
    if (paired && res.outcome == HttpsResult::Outcome::Status && res.status == 403 && !token.empty())
        return prove_link(host, port, token, book, std::nullopt);
    // A status outcome with a JSON body goes on to the tests below, so that the server's own
    // message is shown instead of the bare number.
    if (res.outcome == HttpsResult::Outcome::Status && !reply)
        return {false, "Server xətası: HTTP " + std::to_string(res.status)};
    if (res.outcome != HttpsResult::Outcome::Status && res.outcome != HttpsResult::Outcome::Reply)
        return {false, "Əlaqə xətası: " + res.why};
    if (!reply) return {false, "Əlaqə xətası: serverin cavabı oxunmadı"};
    if (member(*reply, "error").is_string()) {
        const std::string msg = text_of(member(*reply, "msg"));
        return {false, msg.empty() ? "Birləşmə kodu səhvdir" : msg};
    }
    if (!paired) {
        const Record& result = member(*reply, "result");
        const Pairing p{text_of(member(result, "token")), text_of(member(result, "fingerprint"))};
        // The fingerprint named in the reply must equal that of the certificate seen on this
        // connection. A different one, or an empty token, is refused before the book is touched,
        // so such a pairing is not stored.
        if (p.device_token.empty() || p.fingerprint != res.fingerprint)
            return {false, "Server öz sertifikatını təsdiq etmədi"};
        book.keep(server, p);
    }
    return {true, ""};
}

}  // namespace

std::pair<bool, std::string> test_connection(const std::string& host, int port,
                                             const std::string& token,
                                             std::shared_ptr<PairingBook> book) {
    try {
        if (!book) book = network_file_pairings();
        // The key is host and port joined by a colon, the same form under which prove_link keeps a
        // pairing; the two must stay alike or a kept pairing is not found.
        const auto paired = book->find(host + ":" + std::to_string(port));
        const HttpsResult res = https_request(HttpsRequest{
            host, port, "GET", "/ping", "", TEST_TIMEOUT_S, paired ? paired->fingerprint : "", false});
        if (res.outcome != HttpsResult::Outcome::Reply)
            return {false, "Server tapılmadı: " +
                               (res.outcome == HttpsResult::Outcome::Status
                                    ? "HTTP " + std::to_string(res.status)
                                    : res.why)};
        const std::optional<Record> ping = json_of(res);
        if (!ping) return {false, "Server tapılmadı: serverin cavabı oxunmadı"};
        const Proof proof = prove_link(host, port, token, *book, paired);
        if (!proof.ok) return {false, proof.message};
        return {true, "✓ Qoşuldu: " + field(*ping, "name", "Varokan") + " (" +
                          text_of(member(*ping, "mode")) + ", v" +
                          text_of(member(*ping, "version")) + ")"};
    } catch (const std::exception& e) {
        return {false, std::string("Əlaqə xətası: ") + e.what()};
    }
}

}  // namespace varokan::net
