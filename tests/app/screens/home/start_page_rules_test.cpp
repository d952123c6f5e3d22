// The rules of the two start pages that need no window: the tile page's group headers, tile
// heights and chart bars; the blank start screen's title, clock, date and the clock's next
// run, its quick links, the comparison with yesterday and the reminders it shows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/home/blank_screen.h"
#include "app/screens/home/home_screen.h"

namespace varokan::app {
namespace {

using std::chrono::milliseconds;

// Not a blanket replacement: the İ inside GÜNDƏLİK and ANALİZ loses its dot, but the one opening
// İDARƏ keeps it. The height is looked up by the key as spelled in the data, not by the finished
// header.
TEST(TilePageRules, GroupHeadersAreCapitalsWithoutTurkicDotsAndTallTilesForTwoGroups) {
    struct Case {
        std::string key, header;
        int height;
    };
    const std::vector<Case> cases = {
        {"GÜNDƏLİK", "GÜNDƏLIK", 122}, {"ANBAR", "ANBAR", 122}, {"PUL", "PUL", 100},
        {"ANALİZ", "ANALIZ", 100},     {"İDARƏ", "İDARƏ", 100}, {"Xidmət", "XIDMƏT", 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(home_group_header(c.key), c.header) << c.key;
        EXPECT_EQ(home_tile_height(c.key), c.height) << c.key;
    }
}

// The height is 92 × v ÷ m with the fraction cut off, then raised to at least 4. So 40 against 80
// gives 46, and a negative day gives 4. The scale m is given as 1 or more in these cases; the
// function is not tried with zero, by which it would divide.
TEST(TilePageRules, BarsAreScaledToTheBestDayOrOneManatAndNeverBelowFourPixels) {
    struct Case {
        double v, m;
        int h;
    };
    const std::vector<Case> cases = {
        {0, 1, 4},        // a week without sales: every bar 4 px
        {0.5, 1, 46},     // a best day of 0.50 ₼ is drawn against 1 ₼
        {-12.5, 80, 4},   // refunds outweighed sales
        {80, 80, 92},     // the best day
        {1.51, 1.51, 91}, // 92 × 1.51 ÷ 1.51 falls just below 92 in double precision
        {40, 80, 46},
        {3, 80, 4},       // 3.45 px is raised to the least bar
    };
    for (const Case& c : cases) EXPECT_EQ(home_bar_height(c.v, c.m), c.h) << c.v << " / " << c.m;
    // Weekdays count from 0 for Monday to 6 for Sunday.
    EXPECT_EQ(home_weekday_label(0), "B.e");
    EXPECT_EQ(home_weekday_label(6), "B");
}

// The shop's name is trimmed first, so one made only of spaces counts as missing. An edition the
// table does not know, such as "kitab", gets the program's name.
TEST(BlankScreenRules, TitleFallsBackToTheEditionThenToTheProgram) {
    struct Case {
        std::string name, mode, title;
    };
    const std::vector<Case> cases = {
        {"  Bərəkət Market  ", "market", "Bərəkət Market"}, {"", "market", "Market"},
        {"   ", "geyim", "Ravaz"},  {"", "aptek", "Aptek"},
        {"", "telefon", "Telefon"}, {"", "kitab", "Varokan"},
    };
    for (const Case& c : cases) EXPECT_EQ(blank_title(c.name, c.mode), c.title) << c.name << "|" << c.mode;
}

// The delay is 60 minus the current second, in whole seconds, with milliseconds ignored. At
// 10:15:59.900 it is 1000, so the next run comes at 10:16:00.900, after the minute has turned. The
// result lies between 1000 and 60000, so it cannot become a zero delay that spins. The third case
// leads to the fourth: 23:59:30.400 plus 30 s is 00:00:00.400, when the date must change with the
// clock.
TEST(BlankScreenRules, ClockShowsTheMinuteAndRunsAgainAtTheSameFractionOfTheNextMinute) {
    struct Case {
        TimePoint t;
        std::string clock, day;
        int delay_ms;
    };
    const std::vector<Case> cases = {
        {local_time(2025, 3, 3, 10, 15, 59) + milliseconds(900), "10:15", "Bazar ertəsi, 3 mart 2025", 1000},
        {local_time(2025, 3, 3, 10, 15, 0) + milliseconds(200), "10:15", "Bazar ertəsi, 3 mart 2025", 60000},
        {local_time(2025, 3, 3, 23, 59, 30) + milliseconds(400), "23:59", "Bazar ertəsi, 3 mart 2025", 30000},
        {local_time(2025, 3, 4, 0, 0, 0) + milliseconds(400), "00:00", "Çərşənbə axşamı, 4 mart 2025", 60000},
        {local_time(2025, 1, 5, 9, 5, 1), "09:05", "Bazar, 5 yanvar 2025", 59000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blank_clock_text(c.t), c.clock);
        EXPECT_EQ(blank_day_text(c.t), c.day);
        EXPECT_EQ(blank_tick_delay_ms(c.t), c.delay_ms) << c.clock;
    }
}

// Reduces the links to their texts so that order and content are compared in one step.
std::vector<std::string> link_texts(const std::vector<std::string>& allowed, bool edit) {
    std::vector<std::string> out;
    for (const BlankLink& l : blank_links(allowed, edit)) out.push_back(l.text);
    return out;
}

TEST(BlankScreenRules, QuickLinksFollowTheAllowedViewsAndTheRightToEditGoods) {
    using T = std::vector<std::string>;
    // Seven views also give seven links, but not one to one: "dashboard" has none, and "products"
    // brings two when goods may be edited.
    const T all = {"dashboard", "pos", "receiving", "products", "suppliers", "customers", "reports"};
    EXPECT_EQ(link_texts(all, true), (T{"🛒  Kassa", "📥  Mal qəbulu", "＋  Yeni mal", "📦  Məhsullar",
                                        "🏢  Firmalar", "👥  Müştərilər", "📈  Hesabatlar"}));
    EXPECT_EQ(link_texts({"pos", "products"}, false), (T{"🛒  Kassa", "📦  Məhsullar"}));
    // The right to edit adds nothing by itself; without the products view there is no link for a
    // new product.
    EXPECT_EQ(link_texts({"pos", "customers"}, true), (T{"🛒  Kassa", "👥  Müştərilər"}));
    EXPECT_EQ(link_texts({"history", "shifts"}, true), T{});
    // The new product link stands before the product list, so it is the first of the two.
    EXPECT_TRUE(blank_links({"products"}, true)[0].new_product);
}

// Halves go to the even number, so 12.5 is shown as 12, not 13. Arrow, sign and colour follow the
// unrounded difference: 199.4 against 200 is a drop of 0.3 %, shown as -0% in red, while equal
// sales count as a rise.
TEST(BlankScreenRules, ComparisonWithYesterdayRoundsHalvesToEvenAndNeedsYesterdaysSales) {
    struct Case {
        double today, yest;
        std::string text;
        std::optional<std::string> color;
        std::string subtitle;
    };
    const std::string none = "dünən bu vaxta satış yox idi";
    // Yesterday's 0.004 is treated as no sales; dividing by it would announce a rise of 2499900%.
    // Zero and negative totals end the same way, with a dash and no colour.
    const std::vector<Case> cases = {
        {250, 200, "▲ +25%", COLOR_EMERALD, "dünən bu vaxta: 200.00 ₼"},
        {225, 200, "▲ +12%", COLOR_EMERALD, "dünən bu vaxta: 200.00 ₼"},  // 12.5 to the even 12
        {0, 200, "▼ -100%", COLOR_RED, "dünən bu vaxta: 200.00 ₼"},
        {200, 200, "▲ +0%", COLOR_EMERALD, "dünən bu vaxta: 200.00 ₼"},
        {199.4, 200, "▼ -0%", COLOR_RED, "dünən bu vaxta: 200.00 ₼"},  // a drop of 0.3 %
        {120, 200, "▼ -40%", COLOR_RED, "dünən bu vaxta: 200.00 ₼"},
        {100, 0.004, "—", std::nullopt, none},
        {100, 0, "—", std::nullopt, none},
        {100, -15, "—", std::nullopt, none},
    };
    for (const Case& c : cases) {
        const BlankCompare got = blank_compare(c.today, c.yest);
        EXPECT_EQ(got.text, c.text) << c.today << " / " << c.yest;
        EXPECT_EQ(got.color, c.color) << c.today << " / " << c.yest;
        EXPECT_EQ(got.subtitle, c.subtitle) << c.today << " / " << c.yest;
    }
}

TEST(BlankScreenRules, AtMostSixRemindersWithWaitingTransfersFirst) {
    std::vector<Record> store;
    // Eight reminders, two above the limit, numbered so that the texts show which ones were cut.
    for (int i = 0; i < 8; ++i)
        store.push_back(Record{{"key", "expiry"}, {"icon", "⏳"}, {"level", "amber"}, {"n", i}, {"text", std::to_string(i)}});
    std::vector<Record> shown = blank_reminders(store, 0);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[5]["text"], "5");
    // The transfer reminder uses one of the six places, so only 0 to 4 of the stored ones remain.
    // Its n and its text both carry the number waiting.
    shown = blank_reminders(store, 2);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], (Record{{"key", "br_tr"}, {"icon", "🏬"}, {"level", "red"}, {"n", 2},
                                {"text", "2 filial köçürməsi qəbul gözləyir"}}));
    EXPECT_EQ(shown[1]["text"], "0");
    EXPECT_EQ(shown[5]["text"], "4");
    // With no transfers waiting no reminder is made for them, so an empty store gives an empty
    // list.
    EXPECT_TRUE(blank_reminders({}, 0).empty());
}

}  // namespace
}  // namespace varokan::app
