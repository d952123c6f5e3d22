// A stand-in for an API v2 fiscal register, served on 127.0.0.1 at a free port by the tests
// themselves. It checks every request the way the register protocol describes it (path,
// header, body shape, key order, document sums) and writes each departure into `faults`;
// it answers like a register: logins with a token, a shift that is open or closed with its
// Z report, refused and accepted documents, refunds only against a registered sale and
// within what is left of it, answers that come too late, and scripted raw answers.
#pragma once

#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store/record.h"

namespace varokan::fiscal::testing {

class FakeV2Register {
  public:
    FakeV2Register();
    ~FakeV2Register();
    FakeV2Register(const FakeV2Register&) = delete;
    FakeV2Register& operator=(const FakeV2Register&) = delete;

    int port() const { return port_; }

    // A raw answer given, after the request is checked, instead of the register's own.
    struct Canned {
        int status = 200;
        std::string body;
    };

    // Everything below is read and written under `lock()`.
    std::mutex& lock() { return mutex_; }
    std::string user = "Api";
    std::string password = "kassa-sirri";
    bool shift_open = true;
    int refuse_documents = 0;     // the next N documents are refused
    double answer_delay_s = 0.0;  // answers wait this long (the document is kept all the same)
    std::map<int, double> delay_for;  // answers of these check types wait this long instead
    // A refund's lines must be goods of its sale, each at most what is left of it after the
    // earlier refunds (its sum is always held within what is left of the sale's).
    bool refund_lines_checked = false;
    std::deque<Canned> canned;
    std::set<std::string> valid_tokens;

    // What the register saw and did.
    std::vector<Record> requests;     // the requestData of every request, in order
    std::vector<std::string> bodies;  // the raw bodies
    std::vector<std::string> faults;  // departures from the protocol
    std::vector<Record> documents;    // the registered documents' parameters
    int opened = 0, closed = 0;
    // The Z report of every closed shift: {z_number, documents, sales, refunds}.
    std::vector<Record> z_reports;

    // Checked snapshots.
    std::vector<std::string> faults_seen();
    int count(int check_type);
    size_t documents_held();
    void expire_tokens();

  private:
    void handle(const httplib::Request& req, httplib::Response& res);
    Record answer(const Record& request);
    Record answer_document(const Record& request, bool refund);
    // The refusal of a refund the sale cannot take back, or null; notes what it took back.
    Record refund_refusal(const Record& data);
    Record z_report();
    void check_request(const Record& request);
    void check_document(const Record& request, int check_type);
    void check_vat_groups(const Record& data);
    void fault(const std::string& what) { faults.push_back(what); }

    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int port_ = 0;
    int next_id_ = 1;
    // Of each registered sale (by long id): the sum and the quantities (by item code)
    // refunded so far.
    std::map<std::string, double> refunded_sum_;
    std::map<std::string, std::map<std::string, double>> refunded_qty_;
    int shift_documents_ = 0;
    double shift_sales_ = 0.0, shift_refunds_ = 0.0;
};

}  // namespace varokan::fiscal::testing
