// Tills working through outages of a real server process on the loopback: the server killed
// in the middle of a pass that sends the queued sales and started again, and two tills
// selling the same goods while it is away. Each ends with the server's own database read:
// every sale there once, the stock exact, each till's shift figures exact, and the refused
// sale listed on the till with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "tests/net/outage_fixture.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(OfflineOutageTest, TheServerKilledDuringAPassAndStartedAgainGetsEverySaleOnce) {
    auto till = open_till("127.0.0.1", "kassa1", "pass11");
    server.kill();
    lose_link(*till);
    std::set<std::string> sold;
    for (int i = 0; i < 40; ++i) sold.insert(text_of(sell_tea(*till, 1)["id"]));
    // Payment parts that do not add up to the total: taken offline, refused when it arrives.
    const Record refused = sell_tea(*till, 1, Record{{"cash_part", 0.5}, {"card_part", 0.5}});
    EXPECT_DOUBLE_EQ(till_tea(*till), 9);

    server.start();
    till->link().ping();
    std::thread pass([&] { till->flush(); });
    // Killed once a few sales have arrived, while the pass is still sending.
    for (int i = 0; i < 20000 && till->pending_counts().first > 30; ++i) std::this_thread::sleep_for(200us);
    server.kill();
    pass.join();
    const int64_t left = till->pending_counts().first;
    EXPECT_GT(left, 0) << "the pass ended before the server was killed";
    EXPECT_LT(left, 41);

    server.start();
    send_all(*till);
    const auto failed = till->box().failed();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].id, text_of(refused["id"]));
    EXPECT_EQ(failed[0].error.rfind("ValueError: ", 0), 0u) << failed[0].error;
    EXPECT_EQ(till->pending_counts(), (std::pair<int64_t, int64_t>{1, 1}));

    till.reset();
    const ShopBook shop_book = read_shop();
    EXPECT_EQ(shop_book.sale_ids, std::multiset<std::string>(sold.begin(), sold.end()));
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, 10);
}

TEST_F(OfflineOutageTest, TwoTillsSellingTheSameGoodsOfflineAreBothCountedOnce) {
    // Two tills of one computer reach the server by two names, each with its own box.
    auto first = open_till("127.0.0.1", "kassa1", "pass11");
    auto second = open_till("localhost", "admin1", "123");
    const std::string first_shift = text_of(first->open_shift("kassa1", "Leyla Kassir", 10.0)["id"]);
    const std::string second_shift = text_of(second->open_shift("admin1", "Administrator", 5.0)["id"]);
    server.kill();
    lose_link(*first);
    lose_link(*second);
    std::set<std::string> sold;
    for (int i = 0; i < 26; ++i) sold.insert(text_of(sell_tea(*first, 1, nullptr, first_shift)["id"]));
    for (int i = 0; i < 27; ++i) sold.insert(text_of(sell_tea(*second, 1, nullptr, second_shift)["id"]));
    EXPECT_DOUBLE_EQ(till_tea(*first), 24);
    EXPECT_DOUBLE_EQ(till_tea(*second), 23);

    server.start();
    std::thread other([&] { send_all(*second); });
    send_all(*first);
    other.join();
    EXPECT_EQ(first->pending_counts(), (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_EQ(second->pending_counts(), (std::pair<int64_t, int64_t>{0, 0}));
    // Both lists follow the server's stock, which went below zero: a till whose reload ran
    // while the other's sales still arrived catches up with its next request's reply (the
    // users log in again: the restarted server knows no session of before).
    first->authenticate("kassa1", "pass11");
    second->authenticate("admin1", "123");
    for (int i = 0; i < 200 && (till_tea(*first) != -3 || till_tea(*second) != -3); ++i) {
        (void)first->get_meta("business_name");
        (void)second->get_meta("business_name");
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_DOUBLE_EQ(till_tea(*first), -3);
    EXPECT_DOUBLE_EQ(till_tea(*second), -3);

    first.reset();
    second.reset();
    const ShopBook shop_book = read_shop(Texts{first_shift, second_shift});
    EXPECT_EQ(shop_book.sale_ids.size(), 53u);
    EXPECT_EQ(shop_book.sale_ids, std::multiset<std::string>(sold.begin(), sold.end()));
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, -3);
    // Each till's sales are counted in its own shift, with the cash each drawer should hold.
    struct Drawer {
        std::string shift;
        int sales;
        double opening;
    };
    for (const Drawer& d : {Drawer{first_shift, 26, 10}, Drawer{second_shift, 27, 5}}) {
        const Record& summary = shop_book.shifts.at(d.shift);
        ASSERT_TRUE(summary.is_object()) << d.shift;
        EXPECT_EQ(summary["sales_count"], d.sales) << d.shift;
        EXPECT_DOUBLE_EQ(number_of(summary["total"]), 2.0 * d.sales) << d.shift;
        EXPECT_DOUBLE_EQ(number_of(summary["cash"]), 2.0 * d.sales) << d.shift;
        EXPECT_DOUBLE_EQ(number_of(summary["expected_cash"]), d.opening + 2.0 * d.sales) << summary.dump();
    }
}

}  // namespace
}  // namespace varokan::testing
