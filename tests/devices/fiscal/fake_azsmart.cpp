/*
 * Plays a fiscal register over HTTP for the client tests, keeping its shift, sales, refunds and Z
 * reports in memory. A POST goes through answer, which unpacks the form body, checks the signature
 * and hands a sound record to handle; from there it becomes a shift change or a document, with
 * refund_refusal judging refunds. Server threads change these books while the test thread reads
 * copies, so both take mutex_. Faults are kept for the test to read, while refusals are ordinary
 * answers sent to the client.
 */
#include "tests/devices/fiscal/fake_azsmart.h"

#include <httplib.h>

#include "devices/fiscal/azsmart_protocol.h"
#include "devices/fiscal/fiscal_json.h"

namespace varokan::fiscal::testing {
namespace {

// Each replacement shortens the text and adds no "%", so the loop ends. Any other escape stays and
// then fails in base64_decode, whose alphabet has no "%".
std::string unescape_padding(std::string s) {
    for (size_t at; (at = s.find("%3D")) != std::string::npos;) s.replace(at, 3, "=");
    return s;
}

// Gathers six bits per letter; count is how many are not yet written out. "TWE=" gives 19, 22, 4:
// after two letters count is 12, so 1238 >> 4 = 77 ("M") goes out and 4 bits stay; the third
// letter makes 10 and yields "a". The result is meaningful only when ok comes back true.
std::string base64_decode(const std::string& in, bool& ok) {
    static const std::string ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    ok = in.size() % 4 == 0;
    for (size_t i = 0; i < in.size() && ok; ++i) {
        if (in[i] == '=') {
            ok = i + 2 >= in.size();
            continue;
        }
        const size_t v = ALPHABET.find(in[i]);
        if (v == std::string::npos) ok = false;
        bits = (bits << 6) | static_cast<unsigned>(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

Record answer_of(const char* status, const std::string& message, Record code = nullptr) {
    Record a = {{"status", status}, {"message", message}};
    if (!code.is_null()) a["code"] = code;
    return a;
}

// Order counts as well as names, so the lists below must follow the order in which the client
// writes its keys. A value that is no object is reported as "[]".
void expect_fields(const Record& r, const std::vector<std::string>& names, const std::string& what,
                   std::vector<std::string>& faults) {
    std::vector<std::string> got;
    if (r.is_object())
        for (auto& [k, v] : r.items()) got.push_back(k);
    if (got != names) faults.push_back(what + ": fields " + Record(got).dump());
}

const std::vector<std::string> DOC_FIELDS = {
    "docTime",      "docNumber",   "wsName",         "departmentName", "departmentCode",
    "employeeName", "amount",      "currency",       "items",          "payments",
    "fiscalID",     "printFooter", "creditContract", "prepayDocID",    "prepayDocNum"};

const std::vector<std::string> LINE_FIELDS = {
    "itemId",   "itemCodeType", "itemName",    "itemAttr",      "itemQRCode",
    "itemCode", "itemUnit",     "itemBarcode", "itemQty",       "itemAmount",
    "discount", "extraData",    "itemTaxes",   "itemMarginSum", "itemMarginPrice"};
const std::vector<std::string> TAX_FIELDS = {"taxName", "taxCode", "taxPrc", "calcType"};
const std::vector<std::string> PAYMENT_FIELDS = {"cashAmount", "cashlessAmount", "creditAmount",
                                                 "bonusesAmount", "prepaymentAmount"};

// A line's tax: one of the register's three, its name and rate agreeing.
void check_tax(const Record& tax, std::vector<std::string>& faults) {
    const Record& name = member(tax, "taxName");
    const Record& rate = member(tax, "taxPrc");
    // taxPrc is in hundredths of a percent: 18% travels as 1800.
    const bool known = (name == "ƏDV 18%" && rate == 1800) || (name == "ƏDV-siz" && rate == 0) ||
                       (name == "Sadələşdirilmiş Vergi" && rate == 200);
    if (!known) faults.push_back("tax " + tax.dump());
}

// The lines and payments of a document: fields, whole numbers, one tax per line.
void check_lines(const Record& doc, std::vector<std::string>& faults) {
    // Indexing a const record by a missing key is undefined, so register_document calls this only
    // once the document's own fields have matched.
    expect_fields(doc["payments"], PAYMENT_FIELDS, "payments", faults);
    for (auto& [k, v] : doc["payments"].items())
        if (!v.is_number_integer() || v.get<int64_t>() < 0) faults.push_back("payment " + k);
    if (!doc["items"].is_array()) return faults.push_back("items are not a list");
    for (const Record& line : doc["items"]) {
        expect_fields(line, LINE_FIELDS, "line", faults);
        if (!line.is_object()) continue;
        if (!line["itemQty"].is_number_integer() || !line["itemAmount"].is_number_integer())
            faults.push_back("line amounts are not whole numbers");
        if (!line["itemTaxes"].is_array() || line["itemTaxes"].size() != 1)
            faults.push_back("a line needs exactly one tax");
        else
            expect_fields(line["itemTaxes"][0], TAX_FIELDS, "tax", faults);
        // size() counts bytes, so a letter such as "Ə" uses two of the 30.
        if (line["itemId"].get<std::string>().size() > 30) faults.push_back("itemId too long");
        if (line["itemTaxes"].is_array() && line["itemTaxes"].size() == 1)
            check_tax(line["itemTaxes"][0], faults);
    }
}

}  // namespace

FakeAzSmart::FakeAzSmart(std::string merchant)
    : merchant_(std::move(merchant)), server_(std::make_unique<httplib::Server>()) {
    // The request is fully processed before the wait, so a client that gives up early has still
    // had its sale registered. The sleep comes after answer has released mutex_, leaving the test
    // thread free to read.
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        int status = 200;
        std::string out;
        answer(req.path, req.get_header_value("Content-type"), req.body, status, out);
        const auto own = delay_ms_for.find(req.path);
        const int delay = own != delay_ms_for.end() ? own->second : answer_delay_ms.load();
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        res.status = status;
        res.set_content(out, "application/json");
    };
    for (const char* path : {"/Open_shift", "/Close_shift", "/Sale", "/Refund"})
        server_->Post(path, serve);
    // Binding before the thread starts makes port_ known when the constructor returns; the loop
    // below then waits until the server is up.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stop makes listen_after_bind return so that join can finish; destroying a joinable thread would
// end the program.
FakeAzSmart::~FakeAzSmart() {
    server_->stop();
    thread_.join();
}

void FakeAzSmart::answer(const std::string& path, const std::string& content_type,
                         const std::string& body, int& status, std::string& out) {
    Request req{path, nullptr, {}};
    if (content_type != "application/json") req.faults.push_back("content type " + content_type);
    Record rec;
    const size_t sign_at = body.find("&sign=");
    if (body.rfind("data=", 0) != 0 || sign_at == std::string::npos) {
        req.faults.push_back("body is not data=…&sign=…");
    } else {
        // 5 is the length of "data=", and the 6 below that of "&sign=". In "data=e30%3D&sign=ab"
        // sign_at is 11, so six characters are taken, become "e30=" and decode to "{}".
        const std::string data = unescape_padding(body.substr(5, sign_at - 5));
        const std::string sign = body.substr(sign_at + 6);
        bool ok = false;
        const std::string json = base64_decode(data, ok);
        rec = Record::parse(json, nullptr, false);
        if (!ok || rec.is_discarded() || !rec.is_object())
            req.faults.push_back("data is not a record");
        else if (json_text(rec) != json)
            req.faults.push_back("data is not compact JSON: " + json);
        // A wrong merchant id is the register's "wrong password": the signature fails.
        const std::string expected = azs_body(rec, merchant_);
        if (expected.substr(expected.find("&sign=") + 6) != sign) rec = nullptr;
    }
    Record reply;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // A bad signature on an otherwise sound request adds no fault, so faults() stays silent
        // about it and the client gets 401. With faults present, 400 wins whatever the signature.
        if (rec.is_null() && req.faults.empty())
            reply = answer_of("error", "Sign is invalid", 401);
        else if (!req.faults.empty())
            reply = answer_of("error", "Bad request", 400);
        else
            reply = handle(path, rec, req.faults);
        // Stored after handle, which may still add faults to req.
        req.record = rec;
        requests_.push_back(req);
    }
    // The raw answer replaces the reply after handle has run, so a sale can be registered although
    // the client sees, say, status 500.
    if (raw_status != 0) {
        status = raw_status;
        out = raw_body;
        return;
    }
    out = json_text(reply) + "\n";
}

// Runs with mutex_ held by answer, as do the methods it calls; locking it again here would
// deadlock.
Record FakeAzSmart::handle(const std::string& path, const Record& rec,
                           std::vector<std::string>& faults) {
    if (path == "/Open_shift" || path == "/Close_shift") {
        expect_fields(rec, {"employeeName"}, path, faults);
        const bool opening = path == "/Open_shift";
        // One comparison covers both refusals: opening while open (true, true) and closing while
        // closed (false, false).
        if (opening == shift_open)
            return opening ? answer_of("error", "Shift is already opened", 3)
                           : answer_of("error", "Növbə bağlıdır", 5);
        shift_open = opening;
        return opening ? answer_of("success", "Shift opened") : close_with_z();
    }
    return register_document(path, rec, faults);
}

Record FakeAzSmart::register_document(const std::string& path, const Record& doc,
                                      std::vector<std::string>& faults) {
    std::vector<std::string> fields = DOC_FIELDS;
    const bool refund = path == "/Refund";
    // Index 13 puts parentDocID between creditContract and prepayDocID; a change to DOC_FIELDS
    // before that point must move it too.
    if (refund) fields.insert(fields.begin() + 13, "parentDocID");
    expect_fields(doc, fields, path, faults);
    if (faults.empty()) check_lines(doc, faults);
    if (!faults.empty()) return answer_of("error", "Bad document", 400);
    int64_t lines = 0;
    for (const Record& line : doc["items"]) lines += line.value("itemAmount", int64_t{0});
    int64_t paid = 0;
    for (auto& [k, v] : doc["payments"].items()) paid += v.get<int64_t>();
    if (lines != doc["amount"]) faults.push_back("amount is not the sum of the lines");
    if (paid != doc["amount"]) faults.push_back("payments do not add up to the amount");
    if (refund && !sales_.count(text_of(doc["parentDocID"])))
        return answer_of("error", "Parent document not found", 12);
    if (!faults.empty()) return answer_of("error", "Amounts do not agree", 9);
    if (!shift_open) return answer_of("error", "Növbə bağlıdır", 5);
    if (!refusal.empty()) return answer_of("error", refusal, 7);
    if (refund) {
        // Has to stay the last test, because it books the refund's amount and quantities when it
        // finds no objection.
        const Record refused = refund_refusal(doc);
        if (!refused.is_null()) return refused;
    }
    // Numbering runs on across shifts and is shared by sales and refunds: the first document is
    // "FZ1x9", with fiscalNum 1 and documentID 501.
    const std::string id = "FZ" + std::to_string(fiscal_ids_.size() + 1) + "x9";
    fiscal_ids_.push_back(id);
    if (!refund) sales_[id] = doc;
    ++shift_docs_;
    (refund ? shift_refunds_ : shift_sales_) += doc["amount"].get<int64_t>();
    return {{"status", "success"},
            {"fiscalID", id},
            {"fiscalNum", fiscal_ids_.size()},
            {"documentID", 500 + fiscal_ids_.size()}};
}

Record FakeAzSmart::refund_refusal(const Record& doc) {
    const std::string parent = text_of(doc["parentDocID"]);
    const Record& sold = sales_[parent];
    const int64_t amount = doc["amount"].get<int64_t>();
    // After 600 of a 1000 sale has gone back, a refund of 500 makes 1100 and is refused, while 400
    // passes. The caller has already made sure the parent is in sales_.
    if (refunded_amount_[parent] + amount > sold["amount"].get<int64_t>())
        return answer_of("error", "Refund amount exceeds the sale", 13);
    // Quantities are summed per itemId first, since one item may stand on several lines and
    // checking them singly could let the total through.
    std::map<std::string, int64_t> sold_qty, asked;
    for (const Record& line : sold["items"])
        sold_qty[text_of(line["itemId"])] += line["itemQty"].get<int64_t>();
    for (const Record& line : doc["items"])
        asked[text_of(line["itemId"])] += line["itemQty"].get<int64_t>();
    std::map<std::string, int64_t>& back = refunded_qty_[parent];
    if (refund_lines_checked)
        for (const auto& [item, qty] : asked)
            if (!sold_qty.count(item) || back[item] + qty > sold_qty[item])
                return answer_of("error", "Refunded item is not in the sale: " + item, 14);
    // Booked after every refusal, so a refused refund leaves the remainder untouched.
    refunded_amount_[parent] += amount;
    for (const auto& [item, qty] : asked) back[item] += qty;
    return nullptr;
}

Record FakeAzSmart::close_with_z() {
    const Record z{{"zNumber", static_cast<int64_t>(z_reports_.size() + 1)},
                   {"docCount", shift_docs_},
                   {"saleAmount", shift_sales_},
                   {"refundAmount", shift_refunds_}};
    z_reports_.push_back(z);
    // The next shift counts from zero; the sales themselves stay, so they can be refunded in a
    // later shift.
    shift_docs_ = shift_sales_ = shift_refunds_ = 0;
    Record answer = answer_of("success", "Z report printed");
    answer["zReport"] = z;
    return answer;
}

std::vector<Record> FakeAzSmart::z_reports() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return z_reports_;
}

std::vector<FakeAzSmart::Request> FakeAzSmart::requests() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
}

// Takes no lock itself, because requests() locks and returns a copy; holding mutex_ here would
// deadlock.
std::vector<std::string> FakeAzSmart::faults() const {
    std::vector<std::string> out;
    for (const Request& r : requests())
        for (const std::string& f : r.faults) out.push_back(r.path + ": " + f);
    return out;
}

// Counts sales and refunds together, over all shifts.
int FakeAzSmart::registered() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<int>(fiscal_ids_.size());
}

}  // namespace varokan::fiscal::testing
