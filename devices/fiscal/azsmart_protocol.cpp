/*
 * Builds the body of a register request and interprets the reply, without doing any transport.
 * azs_body serializes and encodes the record and signs the encoded text with the merchant id.
 * azs_answer repairs the reply, takes its first line and accepts only a JSON object that reports
 * success; other replies become a FiscalError, whose outcome separates a reply that could not be
 * understood from a clear refusal. azs_connection_reason words the failures that happen in the
 * transport.
 */
#include "devices/fiscal/azsmart_protocol.h"

#include <openssl/sha.h>

#include <vector>

#include "devices/fiscal/fiscal_error.h"
#include "devices/fiscal/fiscal_json.h"
#include "devices/fiscal/http_post.h"
#include "store/digest.h"
#include "store/text_fold.h"

namespace varokan::fiscal {
namespace {

constexpr size_t SHOWN_CHARS = 200;

std::string sha1_hex(const std::string& bytes) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return hex_of(std::string(reinterpret_cast<const char*>(digest), sizeof digest));
}

// In a form body "=" separates a name from its value, so the Base64 padding is escaped: "e30="
// becomes "e30%3D".
std::string escape_padding(const std::string& b64) {
    std::string out;
    for (char c : b64) out += c == '=' ? std::string("%3D") : std::string(1, c);
    return out;
}

std::string first_line(const std::string& body) {
    // Trimming comes first; otherwise a blank line ahead of the JSON would be taken as the first
    // line.
    const std::string text = trim(body);
    const size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string shown(const std::string& body) { return cut_chars(body, SHOWN_CHARS); }

std::string refusal_text(const Record& answer, const std::string& body) {
    std::string text;
    // `message` is preferred to `error`, and the start of the raw body stands in when both are
    // empty. The message "Shift closed" with code 12 gives "Shift closed (kod 12)".
    for (const char* key : {"message", "error"}) {
        text = text_of(member(answer, key));
        if (!text.empty()) break;
    }
    if (text.empty()) text = shown(body);
    const Record& code = member(answer, "code");
    if (!code.is_null()) text += " (kod " + text_of(code) + ")";
    return text;
}

}  // namespace

std::string azs_body(const Record& obj, const std::string& merchant) {
    const std::string data = base64_encode(json_text(obj));
    // The signature covers the Base64 text before its padding is escaped. Signing the escaped text
    // would give a different hash.
    const std::string sign = base64_encode(sha1_hex(data + merchant));
    return "data=" + escape_padding(data) + "&sign=" + escape_padding(sign);
}

Record azs_answer(const std::string& raw) {
    // The repair comes before parsing because the JSON parser rejects invalid UTF-8, and the same
    // text is quoted in the error messages.
    const std::string body = utf8_repaired(raw);
    const std::string line = first_line(body);
    if (line.empty()) throw FiscalError("Vergi kassası boş cavab qaytardı", FiscalOutcome::Unknown);
    // With exceptions turned off, a syntax error gives a discarded value, which has to be tested
    // for before anything is read from it.
    const Record answer = Record::parse(line, nullptr, false);
    if (answer.is_discarded())
        throw FiscalError("Vergi kassasının cavabı oxunmadı: " + shown(body),
                          FiscalOutcome::Unknown);
    if (!answer.is_object())
        throw FiscalError("Gözlənilməyən cavab: " + shown(body), FiscalOutcome::Unknown);
    // The comparison ignores case, and an object without a `status` counts as a refusal.
    if (pylower(text_of(member(answer, "status"))) != "success")
        throw FiscalError(refusal_text(answer, body), FiscalOutcome::Refused);
    return answer;
}

std::string azs_connection_reason(int error_number, const std::string& text) {
    // The five-digit numbers are Windows socket errors and the shorter ones are the Linux errno
    // values of the same conditions, here a refused connection.
    if (error_number == 10061 || error_number == 111)
        return "aparat qoşulmanı rədd etdi — AzSmart proqramı açıq deyil və ya port səhvdir (8008)";
    // The text is searched too, so that a timeout reported without one of these numbers is still
    // recognized.
    if (error_number == 10060 || error_number == 110 ||
        pylower(text).find("timed out") != std::string::npos)
        return "aparat cavab vermir — sönülü ola bilər, ya da IP ünvanı səhvdir / şəbəkədə deyil";
    if (error_number == 10065 || error_number == 10051 || error_number == 113 ||
        error_number == 101)
        return "aparata yol yoxdur — kompüter ilə aparat eyni şəbəkədə deyil";
    return text;
}

}  // namespace varokan::fiscal
