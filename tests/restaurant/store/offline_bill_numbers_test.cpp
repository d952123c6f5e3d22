// Bill numbers that terminals gave while the server was away: each terminal counts from
// 901 on its own, so the server keeps a number only while no other bill of that day has
// it, and gives the day's next number otherwise.
#include <gtest/gtest.h>

#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class OfflineBillNumbers : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        t1 = table(hall("Zal"), "Stol 1");
        aysel = staff("Aysel", "waiter");
    }
    // A terminal's queued opening, as its replay reaches the server.
    int64_t replayed(const std::string& oid, int64_t number, const std::string& at) {
        rs().rs_open_order(t1, aysel, 1, oid, at, number, 0);
        return store->conn().scalar("SELECT number FROM rs_orders WHERE id = ?", {oid}).get<int64_t>();
    }
    std::string t1;
    Record aysel;
};

TEST_F(OfflineBillNumbers, ATakenNumberOfTheSameDayBecomesTheDaysNext) {
    struct Step {
        std::string oid;
        int64_t number;
        std::string at;
        int64_t kept;
    };
    const std::vector<Step> steps = {
        {"terma0000001", 901, "2025-03-01T10:00:00", 901},  // the first terminal's 901
        {"termb0000001", 901, "2025-03-01T10:05:00", 902},  // the second terminal's 901
        {"terma0000002", 902, "2025-03-01T10:10:00", 903},  // the first terminal's 902
        {"termb0000002", 901, "2025-03-02T09:00:00", 901},  // another day: its own 901
        {"terma0000001", 777, "2025-03-01T11:00:00", 901},  // a repeat changes nothing
    };
    for (const Step& s : steps) EXPECT_EQ(replayed(s.oid, s.number, s.at), s.kept) << s.oid;
    EXPECT_EQ(count("rs_orders"), 4);
    // The server's own numbering goes on after the day's highest.
    EXPECT_EQ(rs()._rs_next_number(), 904);
}

TEST_F(OfflineBillNumbers, AnOnlineBillsNumberIsNotTakenByAReplay) {
    bill({{"number", 901}, {"opened_at", "2025-03-01T09:00:00"}});
    EXPECT_EQ(replayed("terma0000001", 901, "2025-03-01T10:00:00"), 902);
    // A number no bill of the day has stays as the terminal gave it.
    EXPECT_EQ(replayed("terma0000002", 950, "2025-03-01T10:30:00"), 950);
}

}  // namespace
