// The movement table's periods, cells, tags, cards and legend.
#include <gtest/gtest.h>

#include "app/kits/text_format.h"
#include "app/screens/supplier_docs/movement_rows.h"
#include "store/editions.h"

namespace varokan::app {
namespace {

// Feeds plain dates and records to the functions behind the supplier movement table and compares
// what they return, with no window involved. The choice of period becomes a start and an end in
// ISO text, a record becomes a row of cells and tags, and further functions give the cards, the
// visible columns and the hint. The flag passed to the row, column and hint functions picks the
// view, false for suppliers and true for goods, so one column index can hold different things in
// the two.
Day on_day(int y, unsigned m, unsigned d) { return Day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)}; }

TEST(MovementRows, ThePeriodOfEachChoice) {
    struct Case {
        std::string preset;
        bool custom;
        std::string d1, d2, start, end;
        bool bad;
    };
    // The end bound is exclusive, so a period that includes 15 March ends at midnight on the 16th.
    // "30 gün" counts today as one of its days: 15 in February from the 14th, plus 15 in March. A
    // blank typed start means 2000-01-01 and a blank typed end means today. An unreadable date
    // sets the flag and gives the current month instead.
    const Day today = on_day(2026, 3, 15);
    const Case cases[] = {
        {"Bu ay", false, "", "", "2026-03-01T00:00:00", "2026-03-16T00:00:00", false},
        {"30 gün", false, "", "", "2026-02-14T00:00:00", "2026-03-16T00:00:00", false},
        {"90 gün", false, "", "", "2025-12-16T00:00:00", "2026-03-16T00:00:00", false},
        {"Bu il", false, "", "", "2026-01-01T00:00:00", "2026-03-16T00:00:00", false},
        {"Hamısı", false, "", "", "2000-01-01T00:00:00", "2026-03-16T00:00:00", false},
        {"", true, " 1.2.2026 ", "", "2026-02-01T00:00:00", "2026-03-16T00:00:00", false},
        {"", true, "", "10.11.2025", "2000-01-01T00:00:00", "2025-11-11T00:00:00", false},
        {"", true, "05.03.2026", "05.03.2026", "2026-03-05T00:00:00", "2026-03-06T00:00:00", false},
        {"", true, "31.02.2026", "", "2026-03-01T00:00:00", "2026-03-16T00:00:00", true},
        {"", true, "01.02.26", "", "2026-03-01T00:00:00", "2026-03-16T00:00:00", true},
        {"", true, "01/02/2026", "", "2026-03-01T00:00:00", "2026-03-16T00:00:00", true},
    };
    for (const Case& c : cases) {
        const MovementRange r = movement_range(today, c.preset, c.custom, c.d1, c.d2);
        EXPECT_EQ(r.start, c.start) << c.preset << c.d1 << c.d2;
        EXPECT_EQ(r.end, c.end) << c.preset << c.d1 << c.d2;
        EXPECT_EQ(r.bad_date, c.bad) << c.preset << c.d1 << c.d2;
    }
    EXPECT_EQ(movement_range(on_day(2026, 1, 1), "Bu il", false, "", "").start, "2026-01-01T00:00:00");
}

// sell_through is a Record rather than a double so that a case can pass null for a share that is
// not known.
Record movement_of(double in_sum, double sold_sum, const Record& sell_through, double stock) {
    return Record{{"supplier", "Alfa"},  {"name", "Süd"},          {"unit", "kq"},
                  {"in_sum", in_sum},    {"sold_sum", sold_sum},   {"sell_through", sell_through},
                  {"stock", stock},      {"n_items", 3},           {"debt", nullptr},
                  {"last_in", "2026-03-05T14:22:10"}};
}

TEST(MovementRows, CellsAndTags) {
    struct Case {
        Record row;
        Texts tags;
    };
    // "slow" needs a share below 30 and stock above zero: 29.9 with stock 1 gets it, while exactly
    // 30.0, no stock or a null share does not. "none" marks a row with nothing received and
    // nothing sold.
    const Case cases[] = {
        {movement_of(10, 2, 29.9, 1), {"slow"}},   {movement_of(10, 3, 30.0, 1), {}},
        {movement_of(10, 2, 29.9, 0), {}},         {movement_of(10, 0, nullptr, 5), {}},
        {movement_of(0, 0, nullptr, 5), {"none"}},
    };
    for (const Case& c : cases) EXPECT_EQ(movement_row(c.row, 0, false).tags, c.tags) << c.row.dump();
    const TableRow sup = movement_row(movement_of(10, 0, 12.5, 0), 4, false);
    EXPECT_EQ(sup.iid, "4");
    EXPECT_EQ(sup.values[1], 3);
    EXPECT_EQ(sup.values[3], "—");
    EXPECT_EQ(sup.values[6], "12%") << "a half goes to the even neighbour";
    EXPECT_EQ(sup.values[10], "—") << "no debt";
    // 13.5 becomes 14% where 12.5 above became 12%, which tells rounding to even from plain
    // rounding down or up. Negative stock is printed, and just zero turns into a dash.
    const TableRow goods = movement_row(movement_of(10, 0, 13.5, -2), 0, true);
    EXPECT_EQ(goods.values[6], "14%");
    EXPECT_EQ(goods.values[8], fmt_qty(-2.0) + " kq");
    EXPECT_EQ(goods.values[10], "05.03.2026");
    EXPECT_EQ(movement_row(movement_of(10, 0, nullptr, 0), 0, true).values[8], "—");
}

TEST(MovementRows, CardsHiddenColumnsAndLegend) {
    const std::vector<MovementCard> empty = movement_cards({}, movement_period_label("Bu ay", false, "", ""));
    ASSERT_EQ(empty.size(), 5u);
    EXPECT_EQ(empty[0].value, Record::array({fmt_money(0.0), "bu ay"}));
    EXPECT_EQ(empty[2].value[1], fmt_qty(0.0) + " ədəd / kq");
    EXPECT_EQ(movement_period_label("", true, "", " 10.11.2026 "), "… — 10.11.2026");
    // Empty pieces between commas in the saved list are skipped.
    EXPECT_EQ(movement_shown(true, "pr,,st,"),
              (Texts{"n", "iq", "in", "sq", "ss", "rt", "rq", "rc", "li"}));
    // The name column stays even when the list hides all the others and names it too.
    EXPECT_EQ(movement_shown(false, "n,k,in,sq,ss,pr,st,ret,rq,rc,d"), (Texts{"n"}));
    EXPECT_EQ(movement_hint({}, true).find("İki klik"), std::string::npos);
    EXPECT_NE(movement_hint({movement_of(10, 2, 20, 1)}, false).find("🟠 1 sətir ləng satılır"), std::string::npos);
}

}  // namespace
}  // namespace varokan::app
