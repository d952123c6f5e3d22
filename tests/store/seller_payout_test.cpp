// Seller bonus payouts made by two tills at once, and the user a payout is written under.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/process_pair.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class SellerPayout : public StoreTest {
  protected:
    // One seller with `bonus` unpaid, from one completed sale of this month.
    void seller_with(double bonus) {
        open();
        store->save_sellers({"Ali"});
        sql("INSERT INTO sales(id, created_at, total, status, seller, cashier_bonus) "
            "VALUES ('s1', ?, 500, 'completed', 'Ali', ?)",
            {iso_seconds(now()), bonus});
    }
};

// Two processes keep paying one manat of one seller's bonus until nothing is left: every
// manat is paid once, each payout is in the journal and the bonus ends at exactly 0.
TEST_F(SellerPayout, TwoTillsPayingOneSellerAtOncePayTheBonusOnce) {
    seller_with(60);
    const std::string path = db_file();
    store->close();
    store.reset();  // a forked child must not inherit an open connection
    std::unique_ptr<DataStore> mine;
    const auto reports = run_together(
        2, {[&](int) { mine = open_store("market", path); },
            [&](int) {
                double paid = 0;
                for (int i = 0; i < 200; ++i) {
                    const double one = number_of(mine->seller_bonus_pay("Ali", "", 1));
                    if (one <= 0) break;
                    paid += one;
                }
                mine->close();
                return std::to_string(static_cast<int>(paid * 100));
            }});
    ASSERT_EQ(reports.size(), 2u);
    int cents = 0;
    for (const ChildReport& r : reports) {
        ASSERT_TRUE(r.ok) << r.text;
        cents += std::stoi(r.text);
    }
    EXPECT_EQ(cents, 6000);
    open();
    EXPECT_EQ(store->seller_bonus_payouts(500).size(), 60u);
    EXPECT_EQ(store->seller_bonus_unpaid()["Ali"]["paid"], 60.0);
    EXPECT_EQ(store->seller_bonus_unpaid()["Ali"]["bonus"], 0.0);
    EXPECT_EQ(audit_details("Satıcı bonusu ödənildi").size(), 60u);
}

// With a session the payout names the session's user, whatever name the caller sends; the
// name sent stands only for a store that has no session.
TEST_F(SellerPayout, APayoutRecordsTheSessionsUser) {
    seller_with(10);
    struct Case {
        std::string username, full_name, sent, recorded;
    } cases[] = {
        {"kassir1", "Kassir Bir", "Admin", "Kassir Bir"},
        {"kassir2", "", "Admin", ""},
        {"", "", "Aynur", "Aynur"},
    };
    for (const Case& c : cases) {
        store->set_actor(c.username, c.full_name);
        ASSERT_EQ(store->seller_bonus_pay("Ali", c.sent, 1), 1.0);
        EXPECT_EQ(store->seller_bonus_payouts(1)[0]["user"], c.recorded) << c.username;
    }
}

// An amount that is no number is refused before anything is written.
TEST_F(SellerPayout, AnUnreadableAmountWritesNothing) {
    seller_with(10);
    EXPECT_ANY_THROW(store->seller_bonus_pay("Ali", "", "on"));
    EXPECT_TRUE(store->seller_bonus_payouts(5).empty());
    EXPECT_TRUE(audit_details("Satıcı bonusu ödənildi").empty());
}

// Over the network a payout needs the pay right: a cashier is refused until an
// administrator gives the right, and the race settings stay the administrators'.
TEST_F(SellerPayout, OverTheNetworkAPayoutNeedsTheRight) {
    seller_with(10);
    store->add_user("kassa1", "1234", "Kassir", "Kassa Bir");
    const Caller cashier{"kassa1", false};
    auto refused = [&](const std::string& name, const Record& args) {
        try {
            call_operation(*store, cashier, name, args, nullptr);
        } catch (const PermissionError&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused("seller_bonus_pay", Record::array({"Ali", "", 2})));
    EXPECT_TRUE(store->seller_bonus_payouts(5).empty());
    store->set_user_perms("kassa1", Record::array({"seller_bonus_pay"}));
    EXPECT_FALSE(refused("seller_bonus_pay", Record::array({"Ali", "", 2})));
    EXPECT_EQ(store->seller_bonus_payouts(5).size(), 1u);
    EXPECT_TRUE(refused("set_meta", Record::array({"race_cfg", R"({"sellers": true})"})));
    EXPECT_EQ(store->get_meta("race_cfg", ""), "");
}

}  // namespace
