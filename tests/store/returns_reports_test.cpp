// What came back and what came in over a period: returns in money per cash desk by refund
// time, quantities received on goods receipts, and quantities customers returned, with a
// partial return counting only what did not move to its new receipt.
#include <gtest/gtest.h>

#include "store/partial_returns.h"
#include "tests/store/report_shop.h"

namespace varokan::testing {
namespace {

class ReturnsReportsTest : public ReportShopTest {
  protected:
    void SetUp() override {
        ReportShopTest::SetUp();
        shirt = store->add_product(product("Köynək", 10.0));
        socks = store->add_product(product("Corab", 2.0));
        // Sold last month, refunded today in full at the second desk.
        sold("r1", "2026-02-20T10:00:00", 4, {{socks, "Corab", 2, 2}}, {{"terminal", "Kassa 2"}});
        refund("r1", "2026-03-10T09:00:00");
        // Five shirts, three kept on the new receipt k2 of a partial return.
        sold("r2", "2026-03-10T10:00:00", 50, {{shirt, "Köynək", 10, 5}, {socks, "Corab", 2, 0}});
        sold("k2", "2026-03-10T11:00:00", 30, {{shirt, "Köynək", 10, 3}});
        refund("r2", "2026-03-10T11:00:00", reason_with_kept_sale("Qismən qaytarma (Aysel)", "k2"));
        // A return without a receipt of 1.5 socks.
        sold("r3", "2026-03-10T12:00:00", -3, {{socks, "Corab", 2, -1.5}, {"", "", 1, -1}});
        // A mixed receipt whose total stays positive.
        sold("r4", "2026-03-10T13:00:00", 8, {{shirt, "Köynək", 10, 1}, {socks, "Corab", 2, -1}});
    }
    Record today(const std::string& what) {
        if (what == "summary") return store->returns_summary("2026-03-10", "2026-03-11");
        return store->returned_qty("2026-03-10", "2026-03-11");
    }
    std::string shirt, socks;
};

TEST_F(ReturnsReportsTest, ReturnsCountByRefundTimeForWhatWentBackPerDesk) {
    const Record r = today("summary");
    // r1 4, r2's 50 less the 30 kept, r3 3: the money that went back to customers.
    EXPECT_DOUBLE_EQ(number_of(r["total"]), 4 + 20 + 3);
    EXPECT_EQ(r["count"], 3);
    EXPECT_EQ(r["by_terminal"], (Record{{"Kassa 2", 4.0}, {"Kassa 1", 23.0}}));
    EXPECT_EQ(r["count_by_terminal"], (Record{{"Kassa 2", 1}, {"Kassa 1", 2}}));
    const Record february = store->returns_summary("2026-02-01", "2026-03-01");
    EXPECT_EQ(february, (Record{{"total", 0.0},
                                {"count", 0},
                                {"by_terminal", Record::object()},
                                {"count_by_terminal", Record::object()}}));
}

TEST_F(ReturnsReportsTest, ReturnedQuantitiesLeaveWhatThePartialReturnKept) {
    // Socks: 2 refunded with r1, 1.5 and 1 returned without a receipt. Shirts: 2 of r2's 5.
    EXPECT_EQ(today("qty"), (Record{{socks, 4.5}, {shirt, 2.0}}));
    EXPECT_TRUE(store->returned_qty("2026-02-01", "2026-03-01").empty());
    // A refunded return without a receipt adds nothing.
    refund("r3", "2026-03-10T18:00:00");
    EXPECT_EQ(today("qty"), (Record{{socks, 3.0}, {shirt, 2.0}}));
}

// A reason typed by the cashier may name another receipt in the same words: only the id the
// partial return appended moves goods out of the returned quantity.
TEST_F(ReturnsReportsTest, OnlyTheAppendedNewReceiptIsReadFromTheReason) {
    sold("x9", "2026-03-10T14:00:00", 20, {{shirt, "Köynək", 10, 2}});
    const struct {
        std::string reason;
        double shirts;
    } cases[] = {
        {reason_with_kept_sale("Qismən qaytarma (Aysel): yeni çek X9 səhv idi", "k2"), 2},
        {reason_with_kept_sale("yeni çek x9 → yeni çek", "k2"), 2},
        {"Müştəri dedi: yeni çek X9", 5},            // a full refund naming a receipt
        {"Qismən qaytarma → yeni çek ", 5},          // the mark with no id after it
        {reason_with_kept_sale("Qismən", "zz"), 5},  // a kept receipt deleted since
    };
    for (const auto& c : cases) {
        sql("UPDATE sales SET refund_reason = ? WHERE id = 'r2'", {c.reason});
        EXPECT_DOUBLE_EQ(number_of(today("qty")[shirt]), c.shirts) << c.reason;
    }
    EXPECT_EQ(kept_sale_named("Xarab: yeni çek AB12 → yeni çek CD34-5 (kassa)"), "CD34-5");
    EXPECT_EQ(kept_sale_named("yeni çek AB12"), "");
}

TEST_F(ReturnsReportsTest, ReceivedQuantitiesComeFromCompletedReceiptsOfThePeriod) {
    auto receive = [&](double shirts) {
        return store->add_receipt(
            Record::array({Record{{"product_id", shirt}, {"quantity", shirts}, {"cost", 6}},
                           Record{{"product_id", socks}, {"quantity", 10}, {"cost", 1}}}),
            "Alfa", "", "", "Aysel Quliyeva", "admin1", nullptr, 0);
    };
    receive(4);
    const Record cancelled = receive(100);
    store->cancel_receipt(cancelled["id"], "Aysel Quliyeva");
    receive(0.5);
    // A map by product id, in no promised order.
    const Record got = store->received_qty("2026-03-20", "2026-03-21");
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(got[shirt], 4.5);
    EXPECT_EQ(got[socks], 20.0);
    EXPECT_TRUE(store->received_qty("2026-03-21", "2026-03-22").empty());
}

}  // namespace
}  // namespace varokan::testing
