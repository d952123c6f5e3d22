/*
 * Builds signed multipart POST requests, sends them and reads their JSON replies. cloud_request
 * takes the time once, uses it for both signature and query, and collects the reply in memory up
 * to a limit. cloud_send stands in front of it and uses a replacement transport when one is set;
 * that transport is kept between calls behind a mutex. cloud_json then turns a reply into a
 * record, or a refusal into an exception.
 */
#include "net/maker_site.h"

#include <httplib.h>

#include <chrono>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "net/web_get.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/installation.h"

namespace varokan::net {

namespace {

std::string site_url(const char* path) { return MAKER_SITE() + path; }

// An absent number becomes empty text, so its place in the signed text and the query stays.
std::string number_text(const std::optional<int64_t>& n) {
    return n ? std::to_string(*n) : std::string();
}

std::string user_agent(const std::string& app) {
    return "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Varokan/" + app_version(app);
}

// The kind of failure httplib reports, in the names of the maker services' messages.
std::string kind_of(httplib::Error e) {
    switch (e) {
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            return "SSLError";
        case httplib::Error::ConnectionTimeout:
            return "Timeout";
        // Everything not named above lands here, including Error::Read and Error::Write.
        default:
            return "ConnectionError";
    }
}

void set_timeouts(httplib::ClientImpl& client, int seconds) {
    // Zero or a negative limit is raised to one second.
    const time_t s = seconds > 0 ? seconds : 1;
    client.set_connection_timeout(s, 0);
    client.set_read_timeout(s, 0);
    client.set_write_timeout(s, 0);
}

int64_t now_seconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string strip(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const std::size_t a = s.find_first_not_of(blanks);
    // Text of blanks alone must return here, because substr would throw when given npos as its
    // start.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// The bytes of `s` that form whole UTF-8 characters; the others are dropped.
std::string valid_utf8(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length: 0xC9 >> 5 is 6, so two bytes. A continuation byte or an
        // impossible lead gives 0 and is dropped.
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            // Only one byte is skipped, so a whole character that starts right after a broken one
            // is still found.
            ++i;
        }
    }
    return out;
}

// Null, false, zero, empty text and empty lists or records count as false; the text "0" counts as
// true.
bool truthy(const Record& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return !v.get<std::string>().empty();
    return !v.empty();
}

}  // namespace

std::string CLOUD_BACKUP_URL() { return site_url(CLOUD_BACKUP_PATH); }
std::string CABINET_URL() { return site_url(CABINET_PATH); }
std::string BONUS_URL() { return site_url(BONUS_PATH); }
std::string PANEL_PING_URL() { return site_url(PANEL_PING_PATH); }
std::string CHAT_URL() { return site_url(CHAT_PATH); }
std::string UPDATE_URL() { return site_url(UPDATE_PATH); }
std::string BRIDGE_URL() {
    // A variable that is set but empty is treated as unset.
    if (const char* env = std::getenv("VR_BRIDGE_URL"); env && *env) return env;
    return site_url(BRIDGE_PATH);
}

std::string error_kind(const std::exception& e) {
    if (const auto* n = dynamic_cast<const MakerNetworkError*>(&e)) return n->kind();
    return "RuntimeError";
}

std::string form_encode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps the argument of isalnum and the index into the digit table
    // non-negative. For "&" (0x26) the two digits are 2 and 6, giving "%26".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '_' || c == '.' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The order and the bars are part of what is signed. Part 2 of 5 gives "day|2|5|sha", and with
// both absent "day|||sha". The body enters only as its digest, so its bytes need no escaping.
std::string cloud_signed_text(const CloudRequest& r, int64_t ts) {
    return r.op + "|" + r.machine + "|" + r.app + "|" + r.day + "|" + number_text(r.part) + "|" +
           number_text(r.total) + "|" + r.sha + "|" + std::to_string(ts) + "|" +
           sha256_hex(r.body);
}

std::string cloud_signature(const CloudRequest& r, int64_t ts) {
    return hmac_sha256_hex(CLOUD_SECRET(), cloud_signed_text(r, ts));
}

std::string cloud_query(const CloudRequest& r, int64_t ts) {
    const std::pair<const char*, std::string> fields[] = {
        {"op", r.op},           {"m", r.machine},         {"a", r.app},
        {"d", r.day},           {"i", number_text(r.part)}, {"t", number_text(r.total)},
        {"s", r.sha},           {"ts", std::to_string(ts)}, {"z", number_text(r.size)},
        {"n", r.shop},          {"v", app_version(r.app)},
    };
    std::string q;
    for (const auto& [key, value] : fields) {
        if (!q.empty()) q += '&';
        q += std::string(key) + "=" + form_encode(value);
    }
    return q;
}

std::string cloud_body(const std::string& boundary, const std::string& signature,
                       const std::string& body) {
    const std::string crlf = "\r\n";
    std::string out;
    out.reserve(body.size() + 300);
    out += "--" + boundary + crlf;
    out += "Content-Disposition: form-data; name=\"sig\"" + crlf + crlf;
    out += signature + crlf;
    out += "--" + boundary + crlf;
    out += "Content-Disposition: form-data; name=\"f\"; filename=\"part.bin\"" + crlf;
    out += "Content-Type: application/octet-stream" + crlf + crlf;
    out += body;
    // The line break before the closing boundary belongs to the delimiter, not to the file, so the
    // body arrives unchanged even when it ends in a line break of its own.
    out += crlf + "--" + boundary + "--" + crlf;
    return out;
}

std::string cloud_boundary() {
    std::string uuid = random_bytes(16);
    // These two lines set the UUID version and variant bits and keep the other bits random: byte 6
    // turns from 0xAB into 0x4B, byte 8 from 0xFF into 0xBF.
    uuid[6] = static_cast<char>((static_cast<unsigned char>(uuid[6]) & 0x0F) | 0x40);
    uuid[8] = static_cast<char>((static_cast<unsigned char>(uuid[8]) & 0x3F) | 0x80);
    return "----Varokan" + hex_of(uuid);
}

CloudReply cloud_request(const CloudRequest& r) {
    // The key and address checks throw plain std::runtime_error before any connection is made, so
    // error_kind names them "RuntimeError" and not a network kind.
    if (CLOUD_SECRET().empty())
        throw std::runtime_error("Bu quraşdırmada saytın açarı yoxdur (quraşdırma faylı)");
    const std::string url = r.url.empty() ? CLOUD_BACKUP_URL() : r.url;
    const std::optional<WebAddress> where = parse_web_address(url);
    if (!where || !web_address_allowed(url))
        throw std::runtime_error("Saytın ünvanı düzgün deyil: " + url);
    // Taken once: with two readings the clock could tick in between, and the stamp in the query
    // would not match the signed one.
    const int64_t ts = now_seconds();
    const std::string signature = cloud_signature(r, ts);
    const std::string boundary = cloud_boundary();

    std::unique_ptr<httplib::ClientImpl> client = web_client(*where);
    if (!client->is_valid()) throw MakerNetworkError("SSLError", "TLS açılmadı");
    set_timeouts(*client, r.timeout_s);
    client->set_keep_alive(false);
    // A redirect is returned as it is, and cloud_json refuses it because its status is not 200.
    client->set_follow_location(false);
    // cloud_query has already escaped the values; another pass could escape the percent signs
    // again.
    client->set_url_encode(false);

    httplib::Request req;
    req.method = "POST";
    // An address that already carries a query is extended with "&" instead of a second "?".
    req.path = where->path + (where->path.find('?') == std::string::npos ? "?" : "&") +
               cloud_query(r, ts);
    req.headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary},
                   {"X-Sig", signature},
                   {"User-Agent", user_agent(r.app)}};
    req.body = cloud_body(boundary, signature, r.body);
    std::string reply;
    bool too_big = false;
    req.content_receiver = [&](const char* data, std::size_t n, uint64_t, uint64_t) {
        // Checked before appending, so the stored reply never exceeds max_reply; returning false
        // makes httplib stop the transfer.
        if (reply.size() + n > r.max_reply) {
            too_big = true;
            return false;
        }
        reply.append(data, n);
        return true;
    };
    httplib::Result res = client->send(req);
    // Tested before the result, because the stopped transfer also shows up there as an error and
    // would hide the real reason.
    if (too_big)
        throw MakerNetworkError("ConnectionError",
                                "cavab " + std::to_string(r.max_reply) + " baytdan böyükdür");
    if (!res) throw MakerNetworkError(kind_of(res.error()), httplib::to_string(res.error()));
    return {res->status, std::move(reply), res->get_header_value("Content-Type")};
}

namespace {
std::mutex transport_mutex;
std::function<CloudReply(const CloudRequest&)> transport;
}  // namespace

CloudReply cloud_send(const CloudRequest& r) {
    std::function<CloudReply(const CloudRequest&)> t;
    {
        std::lock_guard<std::mutex> lock(transport_mutex);
        // The function is copied under the lock and called after it is released, so a slow request
        // does not hold up other senders or a change of transport.
        t = transport;
    }
    return t ? t(r) : cloud_request(r);
}

void detail::set_cloud_transport(std::function<CloudReply(const CloudRequest&)> fn) {
    std::lock_guard<std::mutex> lock(transport_mutex);
    transport = std::move(fn);
}

Record cloud_json(const CloudReply& reply) {
    std::string text = reply.body;
    // The search is tied to position 0, so a byte order mark is removed only at the very start.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    const Record obj = Record::parse(text, nullptr, false);
    if (obj.is_discarded()) {
        // The cut at 200 bytes may split a character; valid_utf8 drops the broken tail, so the
        // message stays valid UTF-8.
        const std::string start = strip(valid_utf8(reply.body.substr(0, 200)));
        throw std::runtime_error("Server cavabı oxunmadı (HTTP " + std::to_string(reply.status) +
                                 ")" + (start.empty() ? "" : ": " + start));
    }
    if (!obj.is_object())
        throw std::runtime_error("Server cavabı gözlənilən qaydada deyil (HTTP " +
                                 std::to_string(reply.status) + ")");
    // Both signs of success are needed: a 200 reply without a true "ok" is refused as well. The
    // thrown text is the reply's "error" or, when that is missing or empty, the status, such as
    // "HTTP 500".
    if (reply.status != 200 || !truthy(obj.contains("ok") ? obj["ok"] : Record())) {
        const std::string error = obj.contains("error") ? text_of(obj["error"]) : "";
        throw std::runtime_error(error.empty() ? "HTTP " + std::to_string(reply.status) : error);
    }
    return obj;
}

}  // namespace varokan::net
