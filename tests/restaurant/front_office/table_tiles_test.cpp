// What one table tile says and which state it wears, from its floor row alone.
#include "restaurant/front_office/table_tiles.h"

#include <gtest/gtest.h>

#include <chrono>

#include "store/editions.h"

namespace varokan::restaurant::fo {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// Feeds hand-made records, widths and a fixed moment to the tile functions and compares the
// returned text, column count or state, with no window and no store. The time cases count back or
// forward from this one moment, so the results don't depend on when the tests run. Expected sums
// go through the same money formatter as the tile, which leaves the arithmetic under test and not
// the number format.
const TimePoint AT = local_time(2025, 3, 1, 20, 0, 0);

std::string opened_before(std::chrono::seconds ago) { return iso_seconds(AT - ago); }

TEST(TileTexts, SeatLineOfAFreeTable) {
    struct Case {
        const char* kind;
        int seats;
        const char* text;
    };
    // A seat count of 0 drops the number together with its separator: a cabin keeps its word alone
    // and a plain table gives an empty line.
    for (const Case& c : {Case{"cabin", 6, "Kabinet  ·  6 yer"}, Case{"table", 4, "4 yer"},
                          Case{"cabin", 0, "Kabinet"}, Case{"table", 0, ""}})
        EXPECT_EQ(tile_seats_text(Record{{"kind", c.kind}, {"seats", c.seats}}), c.text)
            << c.kind << " " << c.seats;
}

TEST(TileTexts, TimeOpenInMinutesThenHours) {
    struct Case {
        std::chrono::seconds ago;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59 min 59 s still reads 59. From 60 minutes on, hours
    // appear and the minutes are padded to two digits: 125 = 2 × 60 + 5 gives "2 st 05 dəq".
    for (const Case& c : {Case{minutes(0), "0 dəq"}, Case{minutes(59) + seconds(59), "59 dəq"},
                          Case{minutes(60), "1 st 00 dəq"}, Case{minutes(125), "2 st 05 dəq"},
                          Case{minutes(605), "10 st 05 dəq"}})
        EXPECT_EQ(tile_elapsed(opened_before(c.ago), AT), c.text) << c.ago.count();
}

TEST(TileTexts, UnreadableOrFutureOpeningCountsAsNoTime) {
    EXPECT_EQ(tile_elapsed("dünən", AT), "0 dəq");
    EXPECT_EQ(tile_elapsed(nullptr, AT), "0 dəq");
    // A terminal whose clock runs behind the one that opened the bill.
    EXPECT_EQ(tile_elapsed(iso_seconds(AT + minutes(3)), AT), "0 dəq");
}

TEST(TileTexts, WaiterLineAmountAndMark) {
    const Record order{{"waiter_name", "Leyla"},
                       {"opened_at", opened_before(minutes(65))},
                       {"guests", 3},
                       {"sum", 100.0},
                       {"discount_pct", 10},
                       {"service_pct", 5},
                       {"unsent", 0}};
    EXPECT_EQ(tile_waiter_line(order, AT), "Leyla  ·  1 st 05 dəq  ·  3 nəf.");
    // Service is taken on the discounted sum: 100 less 10 % is 90, plus 5 % of 90 is 94.5. Taking
    // it on the full 100 would give 95.
    EXPECT_EQ(tile_amount(order), fmt_money(94.5));
    // Absent percentages count as zero.
    EXPECT_EQ(tile_amount(Record{{"sum", 12.5}}), fmt_money(12.5));
    EXPECT_EQ(tile_mark(order), "");
    Record waiting = order;
    waiting["unsent"] = 2;
    EXPECT_EQ(tile_mark(waiting), "● göndərilməyib");
    // The record still has unsent at 2, so this shows that ro outranks the unsent mark.
    waiting["ro"] = true;
    EXPECT_EQ(tile_mark(waiting), "🔒 oflayn");
    // Two terminals' bills on the table: both in the amount, and the table marked.
    Record two = order;
    two["unsent"] = 2;
    // The second bill has its own percentages: 10 plus 10 % is 11, and 94.5 + 11 = 105.5. The mark
    // counts this bill plus the one entry in others, and it wins over the unsent lines set above.
    two["others"] = Record::array({Record{{"sum", 10.0}, {"discount_pct", 0}, {"service_pct", 10}}});
    EXPECT_EQ(tile_amount(two), fmt_money(105.5));
    EXPECT_EQ(tile_mark(two), "⚠ 2 hesab");
}

TEST(TileColumns, ByWindowWidth) {
    // Widths sit on both sides of each step: the fourth column comes at 864 and each further one
    // 196 later (1060, 1256, 1452, 1648). The count is held between 3 and 8, however narrow or
    // wide the window.
    const std::pair<double, int> cases[] = {{100, 3},  {863, 3},  {864, 4},  {1059, 4}, {1060, 5},
                                            {1255, 5}, {1256, 6}, {1200, 5}, {1451, 6}, {1452, 7},
                                            {1647, 7}, {1648, 8}, {3000, 8}};
    for (const auto& [width, cols] : cases) EXPECT_EQ(tile_columns(width), cols) << width;
    EXPECT_EQ(tile_columns(std::nullopt), 6);
}

TEST(TileStates, FirstMatchingRowWins) {
    const Record own{{"waiter_id", "w1"}};
    const Record other{{"waiter_id", "w2"}};
    // Takes the record by value, so own and other stay unchanged for the later cases, and calls
    // can be nested to set two fields.
    auto with = [](Record r, const char* key, const Record& value) {
        r[key] = value;
        return r;
    };
    struct Case {
        const char* what;
        Record order;
        bool can_others;
        TileState state;
    };
    // The cases fix the precedence: ro greys even an own bill with can_others set; then another's
    // bill without that right is grey, printed or not; only then does a printed mark count, and a
    // mark of 0 counts as none.
    const Case cases[] = {
        {"free", nullptr, false, TileState::Free},
        {"own bill", own, false, TileState::Open},
        {"own printed bill", with(own, "bill_printed", 1), false, TileState::Printed},
        {"another's bill, bound to own tables", other, false, TileState::Greyed},
        {"another's printed bill, bound", with(other, "bill_printed", 1), false, TileState::Greyed},
        {"another's bill, free to handle", other, true, TileState::Open},
        {"another's printed bill, free", with(other, "bill_printed", 1), true, TileState::Printed},
        {"held elsewhere offline, own", with(with(own, "ro", true), "unsent", 2), true,
         TileState::Greyed},
        {"printed mark 0", with(own, "bill_printed", 0), false, TileState::Open},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tile_state(c.order, "w1", c.can_others), c.state) << c.what;
}

}  // namespace
}  // namespace varokan::restaurant::fo
