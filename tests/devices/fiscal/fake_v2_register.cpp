/*
 * Plays an API v2 register over HTTP, with its shift, tokens and documents held in memory. Every
 * POST enters handle, which lets check_request record departures from the protocol and separately
 * lets answer decide the reply, so a request can be faulted and still accepted. Documents go on to
 * answer_document, and refunds from there to refund_refusal, which looks up the sale by its
 * position in documents. One mutex guards this state: the private methods run with it already
 * held, and the snapshot methods take it themselves, so a test must not call those while holding
 * lock().
 */
#include "fake_v2_register.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "devices/fiscal/fiscal_amounts.h"

namespace varokan::fiscal::testing {

namespace {

// Joins the keys in iteration order, so comparing with a fixed string checks names, order and
// completeness at once. An empty object gives "", which differs from the text for a value that is
// no object.
std::string keys_of(const Record& r) {
    std::string keys;
    if (!r.is_object()) return "(not a record)";
    for (auto it = r.begin(); it != r.end(); ++it) keys += (keys.empty() ? "" : ",") + it.key();
    return keys;
}

// The tolerance absorbs binary rounding: 0.29 * 100 comes out slightly under 29 and still passes
// for two places, while 1.005 gives about 100.5 and fails.
bool has_decimals_at_most(double v, int places) {
    const double scaled = v * std::pow(10.0, places);
    return std::fabs(scaled - std::round(scaled)) < 1e-6;
}

Record code_answer(int code, const std::string& message) {
    return Record{{"code", code}, {"message", message}};
}

const char* const SALE_KEYS =
    "cashier,currency,items,sum,cashSum,cashlessSum,prepaymentSum,creditSum,bonusSum,incomingSum,"
    "vatAmounts";
// Unlike a sale, a refund has no incomingSum and ends with the references to its parent. The last
// name is split over two literals, which the compiler joins, so no comma belongs at the break.
const char* const REFUND_KEYS =
    "cashier,currency,items,sum,cashSum,cashlessSum,prepaymentSum,creditSum,bonusSum,vatAmounts,"
    "firstOperationAtUtc,lastOperationAtUtc,parentDocument,refund_document_number,refund_short_"
    "document_id";
const char* const LINE_KEYS =
    "itemName,itemCodeType,itemCode,itemQuantityType,itemQuantity,itemPrice,itemSum,itemVatPercent,"
    "discount";

}  // namespace

FakeV2Register::FakeV2Register() {
    // The pattern takes every path, so a request to a wrong one reaches handle and is recorded as
    // a fault instead of ending in the server's own 404.
    server_.Post(".*",
                 [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The thread sits in listen_after_bind until stop is called, so joining first would wait forever.
FakeV2Register::~FakeV2Register() {
    server_.stop();
    thread_.join();
}

std::vector<std::string> FakeV2Register::faults_seen() {
    std::lock_guard g(mutex_);
    return faults;
}

// Counts requests received, whether they were accepted or refused; a body without the requestData
// wrapper never gets into the list.
int FakeV2Register::count(int check_type) {
    std::lock_guard g(mutex_);
    int n = 0;
    for (const Record& r : requests)
        if (member(member(r, "checkData"), "check_type") == check_type) ++n;
    return n;
}

size_t FakeV2Register::documents_held() {
    std::lock_guard g(mutex_);
    return documents.size();
}

// The next request other than a login is answered with "Token expired", which lets a test see
// whether the client logs in again.
void FakeV2Register::expire_tokens() {
    std::lock_guard g(mutex_);
    valid_tokens.clear();
}

void FakeV2Register::handle(const httplib::Request& req, httplib::Response& res) {
    double delay = 0.0;
    std::string status_body;
    int status = 200;
    {
        std::lock_guard g(mutex_);
        bodies.push_back(req.body);
        if (req.path != "/v2") fault("path " + req.path);
        if (req.get_header_value("Content-Type") != "application/json; charset=utf-8")
            fault("Content-Type " + req.get_header_value("Content-Type"));
        if (req.body.find("\\u") != std::string::npos) fault("escaped letters in the body");
        const Record body = Record::parse(req.body, nullptr, false);
        // Such a body leaves early with 400: it is not added to requests, changes no register
        // state and uses up no canned answer.
        if (body.is_discarded() || keys_of(body) != "requestData") {
            fault("body is not {requestData: ...}: " + req.body);
            res.status = 400;
            return;
        }
        const Record& request = body["requestData"];
        requests.push_back(request);
        check_request(request);
        // Worked out even when a canned answer is waiting, so the document is registered or the
        // shift changed although the client receives something else.
        const Record own = answer(request);
        if (!canned.empty()) {
            status = canned.front().status;
            status_body = canned.front().body;
            canned.pop_front();
        } else {
            status_body = own.dump();
        }
        delay = answer_delay_s;
        // A delay given for the check type replaces the general one, even when it is 0.
        const auto own_delay =
            delay_for.find(member(request["checkData"], "check_type").get<int>());
        if (own_delay != delay_for.end()) delay = own_delay->second;
    }
    // The lock is released by now, so a test can inspect the register while the client is still
    // waiting.
    if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    res.status = status;
    res.set_content(status_body, "application/json; charset=utf-8");
}

// Only writes faults and never stops the request. Key order is part of the check: a login starts
// with checkData, a document with access_token.
void FakeV2Register::check_request(const Record& request) {
    const int type = member(member(request, "checkData"), "check_type").get<int>();
    const std::string keys = keys_of(request);
    switch (type) {
        case 40:
            if (keys != "checkData,name,password") fault("login keys " + keys);
            if (!request["name"].is_string() || !request["password"].is_string())
                fault("login texts");
            if (keys_of(request["checkData"]) != "check_type") fault("login checkData");
            break;
        case 15:
        case 13:
            if (keys != "checkData,access_token") fault("shift keys " + keys);
            if (keys_of(request["checkData"]) != "check_type") fault("shift checkData");
            break;
        case 1:
        case 100:
            if (keys != "access_token,checkData,tokenData") fault("document keys " + keys);
            check_document(request, type);
            break;
        default:
            fault("unknown check_type " + std::to_string(type));
    }
}

void FakeV2Register::check_document(const Record& request, int type) {
    const bool sale = type == 1;
    const Record& check = request["checkData"];
    // A sale must carry payment_change 0 beside its check_type; a refund carries check_type alone.
    if (sale ? check != Record{{"check_type", 1}, {"payment_change", 0}} ||
                   keys_of(check) != "check_type,payment_change"
             : keys_of(check) != "check_type")
        fault("document checkData " + check.dump());
    const Record& token_data = member(request, "tokenData");
    if (keys_of(token_data) != "operationId,parameters,version")
        fault("tokenData keys " + keys_of(token_data));
    if (member(token_data, "operationId") != "createDocument") fault("operationId");
    // The two operations differ in version: 2 for a sale, 1 for a refund.
    if (member(token_data, "version") != (sale ? 2 : 1)) fault("version");
    const Record& params = member(token_data, "parameters");
    if (keys_of(params) != "doc_type,data") fault("parameters keys " + keys_of(params));
    if (member(params, "doc_type") != (sale ? "sale" : "money_back")) fault("doc_type");
    const Record& data = member(params, "data");
    if (keys_of(data) != (sale ? SALE_KEYS : REFUND_KEYS)) fault("data keys " + keys_of(data));
    // Reading fields by key below would throw on anything but an object.
    if (!data.is_object()) return;
    double lines = 0.0;
    for (const Record& line : data["items"]) {
        if (keys_of(line) != LINE_KEYS) fault("line keys " + keys_of(line));
        // The parser keeps 5 as an integer and 5.0 as a real, so these amounts must be written
        // with a decimal part or exponent even when whole.
        for (const char* key : {"itemQuantity", "itemPrice", "itemSum", "itemVatPercent", "discount"})
            if (!line[key].is_number_float()) fault(std::string("not written as a real: ") + key);
        for (const char* key : {"itemCodeType", "itemQuantityType"})
            if (!line[key].is_number_integer()) fault(std::string("not a whole number: ") + key);
        const double gross =
            _money(line["itemPrice"].get<double>() * line["itemQuantity"].get<double>());
        const double sum = line["itemSum"].get<double>();
        // The discount comes off the rounded gross: price 2.50, quantity 3 and discount 0.50 need
        // itemSum 7.00. The 0.001 margin forgives binary rounding but still catches a difference
        // of 0.01.
        if (std::fabs(gross - line["discount"].get<double>() - sum) > 0.001)
            fault("line sum " + line.dump());
        if (!has_decimals_at_most(sum, 2) ||
            !has_decimals_at_most(line["itemQuantity"].get<double>(), 3))
            fault("line decimals " + line.dump());
        lines += sum;
    }
    const double sum = data["sum"].get<double>();
    double parts = 0.0;
    for (const char* key : {"cashSum", "cashlessSum", "prepaymentSum", "creditSum", "bonusSum"}) {
        if (!data[key].is_number_float()) fault(std::string("not written as a real: ") + key);
        const double part = data[key].get<double>();
        if (part < 0 || !has_decimals_at_most(part, 2)) fault(std::string("share ") + key);
        parts += part;
    }
    if (std::fabs(lines - sum) > 0.001 || std::fabs(parts - sum) > 0.001)
        fault("sums " + data.dump());
    double vat = 0.0;
    // vatSum is the turnover of a group, not the tax in it, so the groups together must equal the
    // document's sum.
    for (const Record& g : data["vatAmounts"]) vat += g["vatSum"].get<double>();
    if (std::fabs(vat - sum) > 0.001) fault("VAT groups " + data.dump());
    check_vat_groups(data);
    // Bonus, credit and prepayment do not count as incoming money: with cash 5, cashless 3 and
    // bonus 2 the sum is 10 but incomingSum is 8.
    if (sale && std::fabs(data["incomingSum"].get<double>() - data["cashSum"].get<double>() -
                          data["cashlessSum"].get<double>()) > 0.001)
        fault("incomingSum is not cash + cashless " + data.dump());
}

// Each VAT group holds exactly the lines of its percent, and every line's percent has one.
void FakeV2Register::check_vat_groups(const Record& data) {
    // Works in two passes: each group against its lines, then each line against the percents
    // found. Lines of 10.00 at 18 and 4.00 at 0 need the groups 18 with 10.00 and 0 with 4.00.
    std::vector<double> percents;
    for (const Record& g : data["vatAmounts"]) {
        const double pct = g["vatPercent"].get<double>();
        if (std::find(percents.begin(), percents.end(), pct) != percents.end())
            fault("VAT percent twice " + g.dump());
        percents.push_back(pct);
        double lines = 0.0;
        for (const Record& line : data["items"])
            if (line["itemVatPercent"].get<double>() == pct) lines += line["itemSum"].get<double>();
        if (std::fabs(lines - g["vatSum"].get<double>()) > 0.001) fault("VAT group " + g.dump());
    }
    for (const Record& line : data["items"])
        if (std::find(percents.begin(), percents.end(), line["itemVatPercent"].get<double>()) ==
            percents.end())
            fault("line without its VAT group " + line.dump());
}

Record FakeV2Register::answer(const Record& request) {
    const int type = member(member(request, "checkData"), "check_type").get<int>();
    if (type == 40) {
        if (member(request, "name") != user || member(request, "password") != password)
            return code_answer(2, "İstifadəçi adı və ya parol səhvdir");
        // A new login leaves earlier tokens valid; they go when expire_tokens clears the set.
        const std::string token = "tok-" + std::to_string(next_id_++);
        valid_tokens.insert(token);
        return Record{{"code", 0}, {"message", "OK"}, {"access_token", token}};
    }
    // Tested after the login branch, which has no token yet. This refusal is nested under "error",
    // while the others have code and message at the top level.
    if (!member(request, "access_token").is_string() ||
        !valid_tokens.count(request["access_token"].get<std::string>()))
        return Record{{"error", {{"code", 401}, {"message", "Token expired"}}}};
    if (type == 15) {
        if (shift_open) return code_answer(4, "Növbə artıq açıqdır");
        shift_open = true;
        ++opened;
        return code_answer(0, "Növbə açıldı");
    }
    if (type == 13) {
        if (!shift_open) return code_answer(6, "Növbə bağlıdır");
        shift_open = false;
        // Must be raised before z_report runs, since that takes closed as the number of the
        // report.
        ++closed;
        Record z = code_answer(0, "Z-hesabat");
        z["z_report"] = z_report();
        return z;
    }
    return answer_document(request, type == 100);
}

Record FakeV2Register::answer_document(const Record& request, bool refund) {
    // Comes before the scripted refusals, so a document sent to a closed shift does not use one
    // up.
    if (!shift_open) return code_answer(3, "Növbə bağlıdır");
    if (refuse_documents > 0) {
        --refuse_documents;
        return code_answer(7, "Sənəd qəbul edilmədi");
    }
    const Record& params = request["tokenData"]["parameters"];
    const Record& data = member(params, "data");
    if (refund) {
        const Record refusal = refund_refusal(data);
        if (!refusal.is_null()) return refusal;
    }
    documents.push_back(params);
    ++shift_documents_;
    (refund ? shift_refunds_ : shift_sales_) += _num(member(data, "sum"));
    // Taken after the push, so the first document is LONG-1, S1 and 1. refund_refusal relies on
    // this link between id and position, so documents must keep its order and lose no entry.
    const int n = static_cast<int>(documents.size());
    return Record{{"code", 0},
                  {"message", "OK"},
                  {"long_id", "LONG-" + std::to_string(n)},
                  {"short_id", "S" + std::to_string(n)},
                  {"document_number", n}};
}

Record FakeV2Register::refund_refusal(const Record& data) {
    const std::string parent = text_of(member(data, "parentDocument"));
    // The size serves as "not found". "LONG-3" gives at = 2, and the refund must then quote the
    // text "3" and "S3"; a wrong quote is recorded as a fault but does not refuse the refund.
    size_t at = documents.size();
    for (size_t i = 0; i < documents.size(); ++i)
        if (parent == "LONG-" + std::to_string(i + 1)) at = i;
    if (at == documents.size() || documents[at]["doc_type"] != "sale")
        return code_answer(8, "Əsas sənəd tapılmadı");
    const std::string number = std::to_string(at + 1);
    if (member(data, "refund_document_number") != number ||
        member(data, "refund_short_document_id") != "S" + number)
        fault("refund references " + data.dump());
    const Record& sold = documents[at]["data"];
    const double sum = member(data, "sum").get<double>();
    if (refunded_sum_[parent] + sum > sold["sum"].get<double>() + 0.001)
        return code_answer(9, "Qaytarma məbləği satışın qalığından çoxdur");
    std::map<std::string, double> sold_qty;
    for (const Record& line : sold["items"])
        sold_qty[text_of(line["itemCode"])] += line["itemQuantity"].get<double>();
    std::map<std::string, double>& back = refunded_qty_[parent];
    std::map<std::string, double> asked;
    for (const Record& line : data["items"])
        asked[text_of(line["itemCode"])] += line["itemQuantity"].get<double>();
    // The small margin is for weighed goods: returning 0.1 and then 0.2 of 0.3 adds up to slightly
    // more than 0.3 in binary and would otherwise be refused.
    if (refund_lines_checked)
        for (const auto& [code, qty] : asked)
            if (!sold_qty.count(code) || back[code] + qty > sold_qty[code] + 1e-9)
                return code_answer(10, "Qaytarılan mal satışda yoxdur: " + code);
    // Reached once nothing objects, so a refused refund takes nothing from what is left of the
    // sale.
    refunded_sum_[parent] += sum;
    for (const auto& [code, qty] : asked) back[code] += qty;
    return nullptr;
}

Record FakeV2Register::z_report() {
    Record z{{"z_number", closed},
             {"documents", shift_documents_},
             {"sales", _money(shift_sales_)},
             {"refunds", _money(shift_refunds_)}};
    // Kept as a copy before the totals return to zero, so earlier reports stay as they were.
    z_reports.push_back(z);
    shift_documents_ = 0;
    shift_sales_ = shift_refunds_ = 0.0;
    return z;
}

}  // namespace varokan::fiscal::testing
