// A fake AzSmart register on 127.0.0.1 for the client tests: it checks every request the
// way the register's exchange is described (POST to one of its four paths, the content
// type, a form body of Base64 data and a valid signature of the merchant id, a compact JSON
// record of the right shape, documents whose amounts agree) and answers like a register:
// accepted, refused, shift closed, shift already open, the Z report of a closed shift, a
// refund only against a registered sale and within what is left of it, wrong merchant id
// (a bad signature), or no answer in time.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store/record.h"

namespace httplib {
class Server;
}

namespace varokan::fiscal::testing {

class FakeAzSmart {
  public:
    struct Request {
        std::string path;
        Record record;                    // the decoded request record
        std::vector<std::string> faults;  // what the request got wrong; empty when sound
    };

    explicit FakeAzSmart(std::string merchant = "M-1001");
    ~FakeAzSmart();

    int port() const { return port_; }

    // What the register does next (settable between requests).
    std::atomic<bool> shift_open{false};
    std::atomic<int> answer_delay_ms{0};  // waits this long before answering every request
    // Requests to these paths wait this long instead (set before the requests start).
    std::map<std::string, int> delay_ms_for;
    // A refund's lines must be goods of its sale (by itemId), each at most what is left of
    // it after the earlier refunds (its amount is always held within what is left).
    std::atomic<bool> refund_lines_checked{false};
    std::string refusal;                  // when set, /Sale and /Refund answer this message
    // When set, every request gets exactly this answer (status, body) after the checks.
    int raw_status = 0;
    std::string raw_body;

    std::vector<Request> requests() const;
    // Every fault of every request so far; empty when all were sound.
    std::vector<std::string> faults() const;
    int registered() const;
    // The Z report of every closed shift: {zNumber, docCount, saleAmount, refundAmount}.
    std::vector<Record> z_reports() const;

  private:
    void answer(const std::string& path, const std::string& content_type, const std::string& body,
                int& status, std::string& out);
    Record handle(const std::string& path, const Record& rec, std::vector<std::string>& faults);
    Record register_document(const std::string& path, const Record& doc,
                             std::vector<std::string>& faults);
    // The refusal of a refund its sale cannot take back, or null; notes what it took back.
    Record refund_refusal(const Record& doc);
    Record close_with_z();

    std::string merchant_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::string> fiscal_ids_;
    std::map<std::string, Record> sales_;  // the registered sales by fiscal id
    std::map<std::string, int64_t> refunded_amount_;
    std::map<std::string, std::map<std::string, int64_t>> refunded_qty_;
    std::vector<Record> z_reports_;
    int64_t shift_docs_ = 0, shift_sales_ = 0, shift_refunds_ = 0;
};

}  // namespace varokan::fiscal::testing
