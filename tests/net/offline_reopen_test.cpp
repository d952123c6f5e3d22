// A till opened without its server brings the saved product list up to what its queued work
// did: sales lower it, refunds and partial returns raise it, refused rows leave it.
#include <gtest/gtest.h>

#include "net/offline_paths.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

// A queued refund names only its sale id, so the quantities have to come from the journal. That is
// why the old sales are journalled before apply_queued_stock reads the queue.
class OfflineReopenTest : public OfflineSideTest {
  protected:
    static Record line(const std::string& id, double quantity) {
        return {{"product_id", id}, {"name", id}, {"price", 1.0}, {"quantity", quantity}};
    }
    // The sale is already marked refunded, as a till leaves it after an offline return, and its
    // queued return must still raise the stock.
    void journal_sale(const std::string& id, const Record& items) {
        side->box().j_put({{"id", id}, {"status", "refunded"}, {"items", items},
                           {"created_at", "2026-03-05T10:00:00"}});
    }
    double stock(const std::string& id) { return number_of(side->product(id)["stock"]); }
};

TEST_F(OfflineReopenTest, QueuedSalesAndReturnsMoveTheSavedList) {
    side->set_products({Record{{"id", "tea"}, {"stock", 10}}, Record{{"id", "cup"}, {"stock", 5}}});
    journal_sale("old1", Record::array({line("tea", 3)}));
    journal_sale("old2", Record::array({line("tea", 2), line("cup", 4)}));
    auto& box = side->box();
    box.put("add_sale", Record::array({Record::array({line("tea", 2), line("cup", 1)}), 3.0, "Nəğd"}),
            Record::object(), "s1");
    box.put("refund_sale", Record::array({"old1", "Aynur"}), Record::object(), "r1");
    // Keys are line positions counted from 0: "1" is the cup line of old2, giving 1.5 back, while
    // "7" matches no line and must move nothing.
    box.put("partial_return", Record::array({"old2", Record{{"1", 1.5}, {"7", 1}}, "Aynur"}), Record::object(), "p1");
    box.put("add_sale", Record::array({Record::array({line("tea", 4)}), 4.0, "Nəğd"}), Record::object(), "s2");
    // Failing s2 takes its 4 teas out of the count, so tea ends at 11 and not 7.
    box.fail("s2", "ValueError: refused");
    box.put("audit", Record::array({"x"}), Record::object(), "a1");

    net::apply_queued_stock(*side);
    EXPECT_DOUBLE_EQ(stock("tea"), 10 - 2 + 3);
    EXPECT_DOUBLE_EQ(stock("cup"), 5 - 1 + 1.5);
}

}  // namespace
}  // namespace varokan::testing
