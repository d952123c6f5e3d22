/*
 * Sends signed records over HTTP to a fiscal register and turns the outcome into a record or a
 * FiscalError. The constructor settles the address, port and merchant id; after that the requests
 * run through _post, which gets its body from azs_body and has the reply read by azs_answer.
 * document() builds on this: it posts the sale or refund, opens the shift and repeats once when
 * the register says the shift is closed, then picks the ids out of the answer. test() uses the
 * opening of the shift as its probe, so a successful test leaves the shift open.
 */
#include "devices/fiscal/azsmart_client.h"

#include <stdexcept>

#include "devices/fiscal/azsmart_protocol.h"
#include "devices/fiscal/fiscal_json.h"
#include "store/text_fold.h"

namespace varokan::fiscal {
namespace {

constexpr size_t SHOWN_CHARS = 200;

bool holds(const std::string& lowered, const char* word) {
    return lowered.find(word) != std::string::npos;
}

int port_of(const Record& setting) {
    const std::string port = trim(text_of(setting));
    if (port.empty()) return AZS_PORT;
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(port, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character that is not part of a number, so `used` must reach the end
    // of the text: "80a" gives 80 with `used` 2 against a size of 3 and is refused. Text that stoi
    // cannot read, or that overflows an int, leaves `used` at 0, which cannot equal the size of a
    // non-empty text.
    if (used != port.size() || value < 1 || value > 65535)
        throw std::invalid_argument(
            "Vergi kassasının portu 1 ilə 65535 arasında tam rəqəm olmalıdır: " + port);
    return value;
}

// "0" counts as no number, so that document() moves on from `fiscalNum` to `documentID`.
std::string shown_text(const Record& v) {
    const std::string s = text_of(v);
    return s == "0" ? "" : s;
}

// A shift refusal of the register itself: its own answer says the shift is closed.
bool shift_closed(const FiscalError& e) {
    if (!e.from_register()) return false;
    const std::string text = pylower(e.what());
    // "already" rules out the answer that the shift is open, which can contain the same words;
    // opening the shift again would not help there.
    return (holds(text, "shift") || holds(text, "növbə")) && !holds(text, "already");
}

}  // namespace

AzSmartClient::AzSmartClient(const std::string& ip, const Record& port, const std::string& merchant,
                             double timeout, std::shared_ptr<HttpPoster> http)
    : timeout_(timeout), http_(http ? std::move(http) : make_http_poster()) {
    if (ip.empty())
        throw FiscalError("Vergi kassasının IP ünvanı yazılmayıb (Parametrlər → Vergi kassası)");
    merchant_ = trim(merchant);
    if (merchant_.empty())
        throw FiscalError("AzSmart: Merchant ID yazılmayıb (Parametrlər → Vergi kassası)");
    address_ = trim(ip);
    base_ = "http://" + address_ + ":" + std::to_string(port_of(port));
}

Record AzSmartClient::_post(const std::string& path, const Record& obj) const {
    const std::string url = base_ + path;
    HttpAnswer answer;
    try {
        answer = http_->post(url, azs_body(obj, merchant_), {{"Content-type", "application/json"}},
                             timeout_);
    } catch (const HttpFailure& failure) {
        // Once the request has left, the register may have acted on it although no answer came, so
        // the outcome depends on `request_sent` and not on the kind of error.
        throw FiscalError("Vergi kassasına qoşulmaq olmadı (" + url +
                              "): " + azs_connection_reason(failure.error_number, failure.what()),
                          failure.request_sent ? FiscalOutcome::Unknown : FiscalOutcome::NotSent);
    } catch (const std::invalid_argument&) {
        throw unusable_address(address_);
    }
    // Only a blank body is reported by its HTTP status. An error status with a body goes on to
    // azs_answer, so that the register's own message reaches the user.
    if (answer.status >= 400 && trim(answer.body).empty())
        throw FiscalError(
            "Vergi kassası xəta qaytardı (HTTP " + std::to_string(answer.status) + ")",
            FiscalOutcome::Unknown);
    return azs_answer(answer.body);
}

Record AzSmartClient::open_shift(const std::string& cashier) const {
    return _post("/Open_shift", {{"employeeName", cashier.empty() ? "Kassir" : cashier}});
}

Record AzSmartClient::close_shift(const std::string& cashier) const {
    return _post("/Close_shift", {{"employeeName", cashier.empty() ? "Kassir" : cashier}});
}

FiscalDocIds AzSmartClient::document(const Record& params, bool refund, bool retry_shift) const {
    Record answer;
    try {
        answer = _post(refund ? "/Refund" : "/Sale", params);
    } catch (const FiscalError& e) {
        // The repeat passes `retry_shift` as false, so a second refusal is thrown and the
        // recursion goes one level deep at most. A failure of open_shift itself also goes to the
        // caller, and the document is then not sent again.
        if (!retry_shift || !shift_closed(e)) throw;
        open_shift(text_of(member(params, "employeeName")));
        return document(params, refund, false);
    }
    const std::string fiscal_id = text_of(member(answer, "fiscalID"));
    if (fiscal_id.empty())
        throw FiscalError(
            "Vergi kassası fiskal ID qaytarmadı: " + cut_chars(json_text(answer), SHOWN_CHARS),
            FiscalOutcome::Unknown);
    std::string number = shown_text(member(answer, "fiscalNum"));
    if (number.empty()) number = shown_text(member(answer, "documentID"));
    return {fiscal_id, fiscal_id, number};
}

std::string AzSmartClient::test() const {
    try {
        open_shift("Kassir");
        return "Qoşuldu — növbə açıldı";
    } catch (const FiscalError& e) {
        // A refusal because the shift is already open still proves that the register was reached
        // and answered, so it counts as a passed test.
        if (e.from_register() && holds(pylower(e.what()), "already"))
            return "Qoşuldu — növbə artıq açıqdır";
        throw;
    }
}

}  // namespace varokan::fiscal
