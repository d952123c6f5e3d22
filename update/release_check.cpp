/*
 * Asks the release site for an update and lets the reply through only when its Ed25519 signature
 * fits the app and version that were asked for. request_download sends the question and parses the
 * answer, checked_release applies the checks in turn, and verify rebuilds the signed text through
 * sign_message and release_size before handing it to ed25519_verify. Refusals leave as
 * UpdateError, while the helpers report unusable input as an empty optional or false. The only
 * shared state is the override key, guarded by key_mutex.
 */
#include "update/release_check.h"

#include <httplib.h>

#include <cctype>
#include <mutex>

#include "net/maker_site.h"
#include "net/web_get.h"
#include "store/digest.h"
#include "update/ed25519.h"

namespace varokan::update {

const char* const UPDATE_PUBLIC_KEY =
    "91e5bdefb538ad19c139881ca176098eb605bc16b7eb18dec1b38b623a6a522c";

namespace {

std::mutex key_mutex;
// Empty means no override. Read and written under key_mutex, because a worker may be verifying
// while another thread changes it.
std::string key_override;

// Hexadecimal text to bytes, ASCII blanks between byte pairs skipped; none when it is not
// hexadecimal.
std::optional<std::string> hex_bytes(const std::string& text) {
    std::string digits;
    digits.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast a byte above 127 could reach std::isspace as a negative number, which
        // is undefined behaviour.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            if (digits.size() % 2 != 0) return std::nullopt;  // a blank inside a pair
            continue;
        }
        digits += static_cast<char>(c);
    }
    return bytes_of_hex(digits);
}

// Counts null, false, "", 0, [] and {} as empty, so a member sent blank is refused just like an
// absent one. The string "0" is not empty.
bool json_empty(const nlohmann::json& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_string()) return v.get<std::string>().empty();
    if (v.is_number()) return v.get<double>() == 0;
    return v.empty();
}

// A value that is not a string is given as its JSON text: the number 2.5 compares equal to "2.5",
// and null becomes "null".
std::string text_of(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The reply body as JSON: UTF-8, a leading byte-order mark skipped; none when it is not JSON.
std::optional<nlohmann::json> parsed(std::string body) {
    if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

}  // namespace

std::string update_public_key() {
    std::lock_guard<std::mutex> lock(key_mutex);
    return key_override.empty() ? UPDATE_PUBLIC_KEY : key_override;
}

void detail::set_update_public_key(const std::string& hex) {
    std::lock_guard<std::mutex> lock(key_mutex);
    key_override = hex;
}

std::optional<unsigned long long> release_size(const nlohmann::json& size) {
    if (size.is_number_unsigned()) return size.get<unsigned long long>();
    // is_number_integer is also true for unsigned values, so the unsigned test must come first; a
    // size above the long long range would otherwise be read through a signed type.
    if (size.is_number_integer()) {
        const long long n = size.get<long long>();
        if (n < 0) return std::nullopt;
        return static_cast<unsigned long long>(n);
    }
    if (!size.is_string()) return std::nullopt;
    std::string s = size.get<std::string>();
    const size_t a = s.find_first_not_of(" \t\r\n");
    const size_t b = s.find_last_not_of(" \t\r\n");
    // Blank text has no first character to keep, and substr would throw on npos.
    if (a == std::string::npos) return std::nullopt;
    s = s.substr(a, b - a + 1);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    // Nineteen digits cannot overflow the loop below: 9999999999999999999 is under the 64-bit
    // maximum 18446744073709551615, while twenty digits could pass it. Leading zeros count towards
    // the limit.
    if (s.empty() || s.size() > 19) return std::nullopt;
    unsigned long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned long long>(c - '0');
    }
    return n;
}

std::optional<std::string> sign_message(const std::string& app, const std::string& version,
                                        const std::string& sha256, const nlohmann::json& size) {
    const std::optional<unsigned long long> n = release_size(size);
    if (!n) return std::nullopt;
    // Size and digest are brought to one form first, so the number 1024 and the text " 1024 " both
    // end the message in "|1024", and the letter case of the digest does not matter.
    return "VRUPD1|" + app + "|" + version + "|" + lower(sha256) + "|" + std::to_string(*n);
}

bool verify(const std::string& app, const std::string& version, const std::string& sha256,
            const nlohmann::json& size, const std::string& sig_hex,
            const std::string& public_hex) {
    const std::optional<std::string> sig = hex_bytes(sig_hex);
    const std::optional<std::string> key =
        hex_bytes(public_hex.empty() ? update_public_key() : public_hex);
    if (!sig || !key || sig->size() != 64) return false;
    const std::optional<std::string> msg = sign_message(app, version, sha256, size);
    if (!msg) return false;
    return ed25519_verify(*key, *msg, *sig);
}

nlohmann::json checked_release(const ReleaseAsk& ask, const nlohmann::json& reply) {
    if (!reply.is_object()) throw UpdateError("Sayta qoşulmaq olmadı: cavab JSON obyekti deyil");
    const nlohmann::json ok = reply.value("ok", nlohmann::json());
    // The site's own refusal is handled before the member checks, so the user sees its reason and
    // not the message about an incomplete reply.
    if (json_empty(ok)) {
        const std::string error = text_of(reply.value("error", nlohmann::json("")));
        // An error member that is JSON null arrives here as the text "null" and gets the general
        // message too.
        throw UpdateError(error.empty() || error == "null" ? "Yükləmək alınmadı" : error);
    }
    for (const char* member : {"url", "sha256", "size", "sig"})
        if (json_empty(reply.value(member, nlohmann::json()))) throw UpdateError(INCOMPLETE_REPLY);
    const nlohmann::json version = reply.value("version", nlohmann::json());
    // A reply without a version passes this step; the signature below is still checked against
    // ask.version, so a release signed for another version fails there.
    if (!json_empty(version) && text_of(version) != ask.version)
        throw UpdateError(VERSION_MISMATCH);
    // operator[] on a const object requires the key to exist, which the loop above has
    // established.
    const nlohmann::json& sha = reply["sha256"];
    const nlohmann::json& sig = reply["sig"];
    // The type tests come first because get<std::string> throws nlohmann's own exception on
    // another type, not UpdateError.
    if (!sha.is_string() || !sig.is_string() ||
        !verify(ask.app, ask.version, sha.get<std::string>(), reply["size"],
                sig.get<std::string>()))
        throw UpdateError(BAD_SIGNATURE);
    return reply;
}

nlohmann::json request_download(const ReleaseAsk& ask) {
    const std::string url = ask.url.empty() ? net::UPDATE_URL() : ask.url;
    const std::optional<net::WebAddress> where = net::parse_web_address(url);
    if (!where || !net::web_address_allowed(url))
        throw UpdateError("Sayta qoşulmaq olmadı: ünvan düzgün deyil");
    // ordered_json sends the members in the order they are added; plain json would sort them by
    // name.
    nlohmann::ordered_json body;
    body["app"] = ask.app;
    body["id"] = ask.release_id;
    body["version"] = ask.version;
    body["machine"] = ask.machine;
    body["current"] = ask.current;

    std::unique_ptr<httplib::ClientImpl> client = net::web_client(*where);
    if (!client->is_valid()) throw UpdateError("Sayta qoşulmaq olmadı: TLS açılmadı");
    client->set_connection_timeout(ask.timeout_s, 0);
    client->set_read_timeout(ask.timeout_s, 0);
    client->set_write_timeout(ask.timeout_s, 0);
    // A redirect is not followed, so the request stays at the address that passed
    // web_address_allowed; a 3xx reply is handled below as an error status.
    client->set_follow_location(false);
    client->set_keep_alive(false);
    httplib::Headers headers{{"User-Agent", "Varokan/" + ask.current}};
    httplib::Result res = client->Post(where->path, headers, body.dump(), "application/json");
    if (!res) throw UpdateError("Sayta qoşulmaq olmadı: " + httplib::to_string(res.error()));
    const std::optional<nlohmann::json> reply = parsed(res->body);
    // An error status with a JSON body goes on to checked_release, so a 403 carrying ok false and
    // an error text shows that text. The status number is reported only when the body is not JSON.
    if (res->status < 200 || res->status >= 300) {
        if (!reply)
            throw UpdateError("Sayt xəta qaytardı (HTTP " + std::to_string(res->status) + ")");
    } else if (!reply) {
        throw UpdateError("Sayta qoşulmaq olmadı: cavab JSON deyil");
    }
    return checked_release(ask, *reply);
}

}  // namespace varokan::update
