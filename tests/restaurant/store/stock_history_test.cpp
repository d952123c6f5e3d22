/*
 * Checks the history of one product's stock: the timed events behind its row in the stock report.
 * The fixture supplies a day of receipts, sales, documents and a refund, and the tests add more on
 * later dates. Most expected lists go through one helper that compares them in order. The first
 * test ties both views together: the events must sum to the row's closing minus its opening.
 */
#include <gtest/gtest.h>

#include "tests/restaurant/store/stock_day_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class StockHistory : public StockDayTest {
  protected:
    Records history(const std::string& pid, const std::string& start = DAY,
                    const std::string& end = NEXT_DAY) {
        return rs().rs_stock_history(pid, start, end);
    }
};

struct Event {
    // Sales and refunds are stamped to the minute (2025-02-27T12:00), receipts and documents to
    // the second (2025-02-27T09:00:00), so the length of the text matters.
    const char* at;
    const char* kind;
    const char* doc;
    double qty;
};

void expect_events(const Records& got, const std::vector<Event>& expected) {
    // The fatal check leaves only this helper, not the calling test; it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i]["at"], expected[i].at);
        EXPECT_EQ(got[i]["kind"], expected[i].kind);
        EXPECT_EQ(got[i]["doc"], expected[i].doc);
        EXPECT_DOUBLE_EQ(got[i]["qty"].get<double>(), expected[i].qty);
        EXPECT_EQ(got[i].size(), 4u);
    }
}

TEST_F(StockHistory, TheDayOfEachProductAddsUpToItsReportRow) {
    expect_events(history(flour), {{"2025-02-27T09:00:00", "Mal qəbulu", "Bakı Un · Q-2", 5},
                                   {"2025-02-27T12:00", "Satış", "Xaçapuri", -0.6},
                                   {"2025-02-27T19:00:00", "Silinmə aktı", "SA-1", -1}});
    // Cola is sold as itself, so no dish is named. The refund at 15:00 is an event of its own and
    // does not erase a sale.
    expect_events(history(cola), {{"2025-02-27T12:00", "Satış", "", -4},
                                  {"2025-02-27T13:00", "Satış", "", -2},
                                  {"2025-02-27T15:00", "Qaytarma (çek)", "", 2}});
    expect_events(history(cheese), {{"2025-02-27T12:00", "Satış", "Xaçapuri", -0.3},
                                    {"2025-02-27T18:00:00", "İnventarizasiya", "İ-1", -0.2}});
    expect_events(history(tea), {{"2025-02-27T20:00", "Satış", "Çay", -0.5}});

    // For flour, 5 − 0.6 − 1 = 3.4, and its row goes from 10 to 13.4. The tolerance absorbs the
    // binary remainders of adding decimals.
    const Records rows = rs().rs_report_stock(DAY, NEXT_DAY);
    for (const std::string& pid : {flour, cheese, cola, tea}) {
        double events = 0;
        for (const Record& e : history(pid)) events += e["qty"].get<double>();
        const Record r = row_of(rows, pid);
        EXPECT_NEAR(events, r["close"].get<double>() - r["open"].get<double>(), 1e-9);
    }
}

TEST_F(StockHistory, CancellationsShowAtTheirOwnTime) {
    const std::string act = document("writeoff", "2025-02-28T08:00:00", flour, -0.5, "SA-2");
    cancel_document_at(act, "2025-02-28T12:00:00");
    const std::string quiet = receive("2025-02-28T09:30:00", cola, 6, "", "Q-9");
    cancel_receipt_at(quiet, "2025-02-28T09:45:00");
    expect_events(history(flour, NEXT_DAY, "2025-03-01T00:00:00"),
                  {{"2025-02-28T08:00:00", "Silinmə aktı", "SA-2", -0.5},
                   {"2025-02-28T10:00", "Satış", "Xaçapuri", -0.4},
                   {"2025-02-28T11:00:00", "Qaimə ləğv edildi", "Bakı Un · Q-2", -5},
                   {"2025-02-28T12:00:00", "Silinmə aktı (ləğv)", "SA-2", 0.5}});
    // Created and cancelled within the period: two events that cancel out; an invoice
    // number alone is the document, without the separator.
    expect_events(history(cola, NEXT_DAY, "2025-03-01T00:00:00"),
                  {{"2025-02-28T09:30:00", "Mal qəbulu", "Q-9", 6},
                   {"2025-02-28T09:45:00", "Qaimə ləğv edildi", "Q-9", -6}});
}

TEST_F(StockHistory, SalesCombinePerMinuteAndDish) {
    const std::string pastry = make("Qutab", "dish", "porsiya");
    line(pastry, flour, 0.1);
    // Two sales in one minute make one event: 3 dishes × 0.2 flour = 0.6. The Qutab sold between
    // them keeps its own event.
    sell_at(khachapuri, 1, "2025-03-01T09:10:05");
    sell_at(khachapuri, 2, "2025-03-01T09:10:50");
    sell_at(pastry, 1, "2025-03-01T09:10:20");
    // Sale and refund share the minute 09:20, so they fold into one event of quantity 0, still
    // listed and under the refund's kind.
    refund_at(sell_at(pastry, 1, "2025-03-01T09:20:00"), "2025-03-01T09:20:40");
    // A receipt stamped inside a minute sorts after that minute's sales.
    receive("2025-03-01T09:10:00", flour, 1);
    sql("UPDATE products SET archived = 1 WHERE id = ?", {pastry});
    expect_events(history(flour, "2025-03-01T00:00:00", "2025-03-02T00:00:00"),
                  {{"2025-03-01T09:10", "Satış", "Xaçapuri", -0.6},
                   {"2025-03-01T09:10", "Satış", "Qutab", -0.1},
                   {"2025-03-01T09:10:00", "Mal qəbulu", "", 1},
                   {"2025-03-01T09:20", "Qaytarma (çek)", "Qutab", 0}});
}

TEST_F(StockHistory, ThroughASemiFinishedProductTheDishSoldIsNamed) {
    const std::string dough = make("Xəmir", "semi", "kq");
    line(dough, flour, 0.5);
    const std::string pide = make("Pide", "dish", "porsiya");
    line(pide, dough, 0.4);
    sell_at(pide, 2, "2025-03-01T10:00:00");
    // 2 portions × 0.4 dough × 0.5 flour = 0.4, and the event names Pide, not the dough in
    // between.
    expect_events(history(flour, "2025-03-01T00:00:00", "2025-03-02T00:00:00"),
                  {{"2025-03-01T10:00", "Satış", "Pide", -0.4}});
}

TEST_F(StockHistory, BoundsAndLimit) {
    // 09:00:00 exactly: in the period that starts then, not in the one that ends then.
    EXPECT_EQ(history(flour, "2025-02-27T09:00:00", NEXT_DAY).size(), 3u);
    EXPECT_EQ(history(flour, DAY, "2025-02-27T09:00:00").size(), 0u);
    EXPECT_TRUE(history("no-such-product").empty());

    Records moves;
    // One move a minute from 00:00 to 16:44 (1004 = 16 × 60 + 44), so no two combine and the 1005
    // events exceed the limit by five.
    for (int i = 0; i < 1005; ++i) {
        char at[32];
        std::snprintf(at, sizeof at, "2025-03-01T%02d:%02d:00", i / 60 % 24, i % 60);
        sql("INSERT INTO rs_stock_moves(created_at, product_id, delta, source_id) "
            "VALUES (?, ?, -1, ?)",
            {std::string(at), cola, cola});
    }
    const Records cut = history(cola, "2025-03-01T00:00:00", "2025-03-02T00:00:00");
    // The limit keeps the newest events but still returns them oldest first.
    ASSERT_EQ(cut.size(), 1000u);
    EXPECT_EQ(cut.front()["at"], "2025-03-01T00:05");  // the five oldest dropped
    EXPECT_EQ(cut.back()["at"], "2025-03-01T16:44");
}

}  // namespace
