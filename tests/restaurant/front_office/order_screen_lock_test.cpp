// Opening a bill on the order screen against the lock another terminal holds on it: how old
// that lock is decides whether the bill opens, and the bill that was on screen keeps its own
// lock until the next one is held.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "tests/restaurant/front_office/order_screen_fixture.h"

namespace varokan::restaurant {
namespace {

class OrderLockTest : public OrderScreenTest {
  protected:
    void SetUp() override {
        set_fake_now(local_time(2026, 3, 2, 12, 0, 0));
        OrderScreenTest::SetUp();
    }
    void TearDown() override {
        OrderScreenTest::TearDown();
        set_fake_now(std::nullopt);
    }
    // Another terminal renewed its lock on `oid` `seconds` ago.
    void held_elsewhere(const std::string& oid, int seconds) {
        sql("UPDATE rs_orders SET lock_term = 'term-b', lock_name = 'Leyla · bar', lock_at = ? "
            "WHERE id = ?",
            {iso_seconds(now() - std::chrono::seconds(seconds)), oid});
    }
    bool locked_here(const std::string& oid) {
        const Record row = order_row(oid);
        return row["lock_term"] == "term-a" && !row["lock_at"].is_null();
    }
};

struct AgeCase {
    int seconds;
    bool opens;
};

class LockAge : public OrderLockTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(LockAge, ALockYoungerThanNinetySecondsKeepsAWaiterOut) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    held_elsewhere(oid, GetParam().seconds);
    open(oid);
    EXPECT_TRUE(dialogs().questions.empty());
    if (GetParam().opens) {
        EXPECT_EQ(fo()._fo_view, "order");
        EXPECT_TRUE(locked_here(oid));
        EXPECT_TRUE(dialogs().messages.empty());
        return;
    }
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_EQ(order_row(oid)["lock_term"], "term-b");
    EXPECT_EQ(dialogs().messages,
              (Texts{"info|Stol məşğuldur|Masa 1 hazırda başqa terminalda açıqdır:\nLeyla · bar (" +
                     std::to_string(GetParam().seconds) +
                     " saniyə əvvəl).\n\nOrada bağlanandan sonra açın."}));
}

INSTANTIATE_TEST_SUITE_P(Seconds, LockAge,
                         ::testing::Values(AgeCase{0, false}, AgeCase{40, false},
                                           AgeCase{89, false}, AgeCase{90, true},
                                           AgeCase{95, true}),
                         [](const auto& info) {
                             return "after_" + std::to_string(info.param.seconds) + "s";
                         });

TEST_F(OrderLockTest, TheBillOnScreenIsFreedOnlyOnceTheNextOneIsHeld) {
    const std::string a = bill_with(tables[0], {{{"name", "Plov"}}});
    const std::string b = bill_with(tables[1], {{{"name", "Çay"}}});
    open(a);
    held_elsewhere(b, 10);
    open(b);  // refused: the floor that follows frees A
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_FALSE(locked_here(a));
    EXPECT_EQ(order_row(b)["lock_term"], "term-b");

    open(a);
    sql("UPDATE rs_orders SET lock_at = NULL WHERE id = ?", {b});
    open(b);
    EXPECT_EQ(fo()._fo_oid, b);
    EXPECT_TRUE(locked_here(b));
    EXPECT_FALSE(locked_here(a));
    EXPECT_EQ(order_row(b)["lock_name"], "Nigar Əliyeva · kassa-1");
}

}  // namespace
}  // namespace varokan::restaurant
