// A restaurant's stock over a few days, for the stock reports: goods receipts and stock
// documents written as the receiving and document screens leave them (rows and the stock
// they moved), sales and refunds through the store.
//
// The day looked at is 2025-02-27; "now" is 2025-03-01 12:30:15, so every sale below is
// recorded with its own earlier time, as a till replaying offline sales does.
//   flour  (raw, kq, cost 1.5, "Baqqal")  2025-02-26 receipt 10; on the day receipt 5,
//          3 Xaçapuri (0.2 each), write-off 1; 2025-02-28 2 Xaçapuri, the day's receipt
//          cancelled. Now 8.
//   cheese (raw, kq, cost 8, "Süd")       2025-02-26 receipt 5; on the day 3 Xaçapuri (0.1
//          each), count −0.2; 2025-02-28 2 Xaçapuri. Now 4.3.
//   cola   (goods, ədəd, cost 0.8, "İçki") 2025-02-26 receipt 24; on the day 4 sold, 2 sold
//          and refunded. Now 20.
//   tea    (raw, kq, cost 10, "Baqqal", created with 0.5) on the day 1 Çay with 1 kq of tea
//          while stock may not go negative: only 0.5 is taken. Now 0.
#pragma once

#include <string>

#include "tests/restaurant/store/restoran_fixture.h"

namespace varokan::testing {

class StockDayTest : public RestoranTest {
  protected:
    void SetUp() override;

    // A goods receipt of `qty` of `pid` at `at` (its stock grows by `qty`); returns its id.
    std::string receive(const std::string& at, const std::string& pid, double qty,
                        const std::string& supplier = "", const std::string& invoice = "");
    // Cancels receipt `rid` at `at`, taking its goods out of stock again.
    void cancel_receipt_at(const std::string& rid, const std::string& at);
    // A stock document of `kind` that changed the stock of `pid` by `delta`; returns its id.
    std::string document(const std::string& kind, const std::string& at, const std::string& pid,
                         double delta, const std::string& doc_no = "");
    void cancel_document_at(const std::string& did, const std::string& at);
    // A sale of `qty` of `pid` at `at`; returns the sale id.
    std::string sell_at(const std::string& pid, double qty, const std::string& at);
    void refund_at(const std::string& sale_id, const std::string& at);

    // The report row of `pid` for the day, or null.
    Record row_of(const Records& rows, const std::string& pid);

    std::string flour, cheese, cola, tea, khachapuri, chai;
    std::string day_receipt;
    static constexpr const char* DAY = "2025-02-27T00:00:00";
    static constexpr const char* NEXT_DAY = "2025-02-28T00:00:00";
};

}  // namespace varokan::testing
