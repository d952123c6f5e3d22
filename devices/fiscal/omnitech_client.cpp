/*
 * Speaks the register's JSON protocol over an HttpPoster and sorts each failure by what the
 * register may have done: NotSent, Refused or Unknown. Requests for shifts and documents go
 * through _call, which logs in when there is no token, builds the request with the current token
 * and sends it by _post; error_of then decides whether the answer is an error. The token is the
 * state shared between calls, and login replaces it. A repeat is allowed only after an answer that
 * points to a rejected token or a closed shift, never after a time-out, since a document could
 * then be registered twice.
 */
#include "devices/fiscal/omnitech_client.h"

#include <cmath>
#include <stdexcept>

#include "devices/fiscal/fiscal_json.h"
#include "store/text_fold.h"

namespace varokan::fiscal {

namespace {

// Accepts a whole number or a text of digits, with space around it ignored: " 8989 " gives 8989.
// Anything else, such as "80a" or 8989.0, leaves value at -1 and fails the range check, so one
// throw serves all bad input.
int port_of(const Record& port) {
    if (port.is_null() || (port.is_string() && trim_ascii(port.get<std::string>()).empty()))
        return DEFAULT_PORT;
    long value = -1;
    if (port.is_number_integer()) {
        value = port.get<long>();
    } else if (port.is_string()) {
        const std::string s = trim_ascii(port.get<std::string>());
        if (s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos)
            value = std::stol(s);
    }
    if (value < 1 || value > 65535)
        throw std::invalid_argument("Vergi kassasının portu düzgün deyil: " + text_of(port));
    return static_cast<int>(value);
}

// Present and not null, false, zero, empty text, an empty list or an empty record.
bool is_set(const Record& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return !v.empty();
    return true;
}

// A value in an error text: a text as itself, anything else as JSON.
std::string text_form(const Record& v) {
    return v.is_string() ? v.get<std::string>() : json_text(v);
}

// Finds a word anywhere in the text, also inside a longer word. Only the text is lowered, so the
// words must be given in lower case.
bool contains_any(const std::string& text, std::initializer_list<const char*> words) {
    const std::string lower = pylower(text);
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// Picks a hint for the user by error number; the five-digit numbers are the Winsock counterparts
// of the Linux ones. Other failures, such as a dropped connection, keep their own text.
std::string connection_reason(const HttpFailure& f) {
    const int n = f.error_number;
    if (n == 10061 || n == 111)
        return "aparat qoşulmanı rədd etdi — aparatda API v2 proqramı açıq deyil və ya port "
               "səhvdir";
    if (n == 10060 || n == 110 || contains_any(f.what(), {"timed out"}))
        return "aparat cavab vermir — sönülü ola bilər, ya da IP ünvanı səhvdir / şəbəkədə deyil";
    if (n == 10065 || n == 10051 || n == 113 || n == 101)
        return "aparata yol yoxdur — kompüter ilə aparat eyni şəbəkədə deyil";
    return f.what();
}

// The error text of an answer's `code` (or `status`) and `message`, if they mark an error.
std::optional<std::string> code_error(const Record& answer) {
    // `status` is looked at only when the answer has no `code` key at all.
    const Record& code = answer.contains("code") ? answer["code"] : member(answer, "status");
    const Record& message = member(answer, "message");
    if (code.is_number() || code.is_boolean()) {
        const double c = code.is_boolean() ? (code.get<bool>() ? 1.0 : 0.0) : code.get<double>();
        // 0 and 200 mean success. Another number is an error only together with a message: code
        // 401 with message "x" gives "x (kod 401)", and _token_problem finds the 401 in that text,
        // so keep the number in it.
        if (c != 0 && c != 200 && is_set(message)) {
            char num[32];
            std::snprintf(num, sizeof num, "%.0f", std::trunc(c));
            return text_form(message) + " (kod " + num + ")";
        }
        return std::nullopt;
    }
    if (code.is_string()) {
        const std::string lower = pylower(code.get<std::string>());
        if (lower == "error" || lower == "eror" || lower == "fail" || lower == "failed")
            return is_set(message) ? text_form(message) : code.get<std::string>();
    }
    return std::nullopt;
}

// An identifier may come as a text or a number: 123 becomes "123", while a missing one or 0 gives
// an empty text, which document() reads as absent.
std::string doc_id_text(const Record& answer, const char* key) {
    const Record& v = member(answer, key);
    return is_set(v) ? text_form(v) : "";
}

}  // namespace

// Checks the address and port here, so a wrong setting fails before anything is sent. A token
// passed in is used as it is, and a login follows only if it is empty or rejected.
OmnitechClient::OmnitechClient(const std::string& ip, const Record& port, const std::string& user,
                               const std::string& password, const std::string& token,
                               double timeout, TokenCallback on_token,
                               std::shared_ptr<HttpPoster> http)
    : user_(user.empty() ? "Api" : user),
      password_(password),
      token_(token),
      timeout_(timeout),
      on_token_(std::move(on_token)),
      http_(http ? std::move(http) : make_http_poster()) {
    address_ = trim_ascii(ip);
    if (address_.empty())
        throw FiscalError("Vergi kassasının IP ünvanı yazılmayıb (Servis → Vergi kassası)");
    url_ = "http://" + address_ + ":" + std::to_string(port_of(port)) + "/v2";
}

// Takes the first of the three keys that is set, preferring the `message` inside it when it is a
// record, and only then looks at the code. {"error": false, "code": 5, "message": "x"} gives "x
// (kod 5)", as false does not count as set. An empty record carries no error.
std::optional<std::string> OmnitechClient::error_of(const Record& answer) {
    if (!answer.is_object()) return "Gözlənilməyən cavab: " + cut_chars(text_form(answer), 200);
    for (const char* key : {"error", "errorMessage", "error_message"}) {
        const Record& v = member(answer, key);
        if (!is_set(v)) continue;
        if (v.is_object() && is_set(member(v, "message"))) return text_form(v["message"]);
        return text_form(v);
    }
    return code_error(answer);
}

bool OmnitechClient::_token_problem(const std::optional<std::string>& text) {
    return text && contains_any(*text, {"token", "auth", "unauthor", "401", "login"});
}

bool OmnitechClient::_shift_problem(const std::optional<std::string>& text) {
    return text && contains_any(*text, {"shift", "smena", "смен", "növbə", "novbe"});
}

// Sends one request once and returns the parsed answer, without judging errors inside it. An error
// status with a body is parsed like any other answer, so the register's own message reaches
// error_of.
Record OmnitechClient::_post(const Record& request) {
    const std::string body = json_text(Record{{"requestData", request}});
    HttpAnswer answer;
    try {
        answer = http_->post(url_, body, {{"Content-Type", "application/json; charset=utf-8"}},
                             timeout_);
    } catch (const HttpFailure& f) {
        // Whether the request had gone out decides the outcome: a refused connection is NotSent,
        // while a time-out waiting for the answer is Unknown, as the register may have acted.
        throw FiscalError("Vergi kassasına qoşulmaq olmadı (" + url_ + "): " + connection_reason(f),
                          f.request_sent ? FiscalOutcome::Unknown : FiscalOutcome::NotSent);
    } catch (const std::invalid_argument&) {
        throw unusable_address(address_);
    }
    // Repaired before parsing and quoting, so that a stray byte in a message need not make the
    // whole answer unreadable.
    const std::string text = utf8_repaired(answer.body);
    const bool blank = trim_ascii(text).empty();
    // With an empty body only the status is left to go by: 404 counts as Refused, 502 as Unknown.
    if ((answer.status < 200 || answer.status >= 300) && blank)
        // A server error may come after the register acted on the request.
        throw FiscalError(
            "Vergi kassası xəta qaytardı (HTTP " + std::to_string(answer.status) + ")",
            answer.status >= 500 ? FiscalOutcome::Unknown : FiscalOutcome::Refused);
    if (blank) return Record::object();
    // Parse errors come back as a discarded value rather than an exception, hence the check that
    // follows.
    Record parsed = Record::parse(text, nullptr, false);
    if (parsed.is_discarded())
        throw FiscalError("Vergi kassasının cavabı oxunmadı: " + cut_chars(text, 200),
                          FiscalOutcome::Unknown);
    return parsed;
}

std::string OmnitechClient::login() {
    Record request = Record::object();
    request["checkData"] = Record{{"check_type", CT_LOGIN}};
    request["name"] = user_;
    request["password"] = password_;
    const Record answer = _post(request);
    // A set access token alone means success; error_of is asked only when there is none. The token
    // is stored before the callback runs.
    if (answer.is_object() && is_set(member(answer, "access_token"))) {
        token_ = text_form(answer["access_token"]);
        if (on_token_) on_token_(token_);
        return token_;
    }
    const auto error = error_of(answer);
    throw FiscalError(
        "Vergi kassasına giriş alınmadı: " + (error ? *error : cut_chars(text_form(answer), 200)),
        FiscalOutcome::Refused);
}

// Turns Unknown into NotSent. If the login before a sale times out, the sale itself never left,
// and passing Unknown on would suggest that the register may hold it. Other outcomes pass
// unchanged.
void OmnitechClient::login_before_request() {
    try {
        login();
    } catch (const FiscalError& e) {
        // Whatever became of the login, the request it was for has not gone out.
        if (e.outcome() != FiscalOutcome::Unknown) throw;
        throw FiscalError(e.what(), FiscalOutcome::NotSent);
    }
}

// Takes a function instead of a finished request because the token may change between attempts and
// must be put in anew. The request goes out at most twice: on the first attempt a token error
// leads to a new login and a repeat, on the second any error is thrown. Exceptions from _post are
// not caught, so a lost answer is never followed by a repeat.
Record OmnitechClient::_call(const std::function<Record(const std::string&)>& request_for) {
    for (int attempt = 0;; ++attempt) {
        if (token_.empty()) login_before_request();
        const Record answer = _post(request_for(token_));
        const auto error = error_of(answer);
        if (!error) return answer;
        if (attempt == 0 && _token_problem(error)) {
            login_before_request();
            continue;
        }
        // An answer that is not a record tells nothing of what the register did.
        throw FiscalError(*error,
                          answer.is_object() ? FiscalOutcome::Refused : FiscalOutcome::Unknown);
    }
}

Record OmnitechClient::shift_request(int check_type) {
    return _call([check_type](const std::string& token) {
        Record request = Record::object();
        request["checkData"] = Record{{"check_type", check_type}};
        request["access_token"] = token;
        return request;
    });
}

Record OmnitechClient::open_shift() { return shift_request(CT_OPEN); }

Record OmnitechClient::close_shift() { return shift_request(CT_CLOSE); }

// Builds the document request, sends it through _call and reads the identifiers from the answer. A
// sale and a refund differ in check type and version, and only a sale carries payment_change.
FiscalDocIds OmnitechClient::document(const Record& params, bool refund, bool retry_shift) {
    Record answer;
    try {
        answer = _call([&](const std::string& token) {
            Record check = Record{{"check_type", refund ? CT_REFUND : CT_SALE}};
            if (!refund) check["payment_change"] = 0;
            Record request = Record::object();
            request["access_token"] = token;
            request["checkData"] = std::move(check);
            request["tokenData"] = Record{{"operationId", "createDocument"},
                                          {"parameters", params},
                                          {"version", refund ? 1 : 2}};
            return request;
        });
    } catch (const FiscalError& e) {
        // Only the register's own refusal for a closed shift is safe to answer by sending
        // again: after a time-out the register may already hold the document.
        if (!retry_shift || !e.from_register() || !_shift_problem(std::string(e.what()))) throw;
        // If opening the shift fails, that error replaces the first one. The repeat passes false
        // for retry_shift, so a second refusal for the shift is thrown and the recursion ends.
        open_shift();
        return document(params, refund, false);
    }
    FiscalDocIds ids{doc_id_text(answer, "long_id"), doc_id_text(answer, "short_id"),
                     doc_id_text(answer, "document_number")};
    // The long or the short identifier is enough; a document number alone is not. The answer held
    // no error, so the register may have the document, hence Unknown.
    if (ids.long_id.empty() && ids.short_id.empty())
        throw FiscalError(
            "Vergi kassası fiskal ID qaytarmadı: " + cut_chars(json_text(answer), 200),
            FiscalOutcome::Unknown);
    return ids;
}

}  // namespace varokan::fiscal
