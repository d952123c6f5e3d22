// Reading a question: the period it names, a top-N count, search-key tests, the period
// condition and the rounding of cells, with the worked examples of the question engine.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/smart_reports/smart_helpers.h"

namespace varokan::smart {
namespace {

// Pins down how a free-text question is turned into query input and how results are shaped for
// display. parse_period turns words into a first and last day, _topn finds a row count, _between
// turns days into SQL text with its parameters, K and _has match words by key, and _r rounds
// cells. The period tests depend on a fake clock, which their fixture sets before and clears after
// each test; the others use fixed values. Most cases sit in tables, so a new rule is usually added
// as a row. A missing day is written as "none" to let open periods be compared as text.
std::string day_or_none(const std::optional<Day>& d) { return d ? iso_text(*d) : "none"; }

class PeriodParsingTest : public ::testing::Test {
  protected:
    // Wednesday 12 March 2025, the day of the worked examples.
    void SetUp() override { set_fake_now(local_time(2025, 3, 12, 15, 0, 0)); }
    // The fake time is set by a free function and not held in the fixture, so it has to be cleared
    // here or it would outlast the test. This also undoes the times that a test sets for itself.
    void TearDown() override { set_fake_now(std::nullopt); }
};

struct PeriodCase {
    const char* q;
    // The period used when the question names none: "month", "30" or "all". An unknown kind acts
    // as "month", as the "anything" row shows.
    const char* default_kind;
    // Both days are inclusive ISO dates, or "none" for a period without that bound; `name` is the
    // wording shown in report titles.
    const char *first, *last, *name;
};

TEST_F(PeriodParsingTest, TheWorkedExamplesOfWednesdayTwelfthMarch) {
    // "son N" counts today as one of its days, so 30 days back from 12 March starts on 11
    // February. Months and years are fixed lengths here: 3 months are 90 days and 1 year is 365. A
    // calendar month still ahead this year means last year's, so "dekabrda" is December 2024,
    // while the current month stops at today. "bu il" wins over a month name, and of two month
    // names March is taken in either order. Zero days gives a first day after the last, an empty
    // range.
    const PeriodCase cases[] = {
        {"son 30 gündə satış", "month", "2025-02-11", "2025-03-12", "son 30 gün"},
        {"son 2 həftə", "month", "2025-02-27", "2025-03-12", "son 2 həftə"},
        {"son 1 il", "month", "2024-03-13", "2025-03-12", "son 1 il"},
        {"son 3 ayda satılmayan mallar", "month", "2024-12-13", "2025-03-12", "son 3 ay"},
        {"son 1 ay", "month", "2025-02-11", "2025-03-12", "son 1 ay"},
        {"son 007 gün", "month", "2025-03-06", "2025-03-12", "son 7 gün"},
        {"SON 5 GUN", "month", "2025-03-08", "2025-03-12", "son 5 gün"},
        {"son 1000 gün", "month", "2025-03-01", "2025-03-12", "bu ay"},
        {"son iki gün", "30", "2025-02-11", "2025-03-12", "son 30 gün"},
        {"bu ilin mart ayı", "month", "2025-01-01", "2025-03-12", "bu il"},
        {"keçən həftə", "month", "2025-03-03", "2025-03-09", "keçən həftə"},
        {"bu həftə", "month", "2025-03-10", "2025-03-12", "bu həftə"},
        {"dünən", "month", "2025-03-11", "2025-03-11", "dünən"},
        {"bu gün", "all", "2025-03-12", "2025-03-12", "bu gün"},
        {"bu günlərdə", "month", "2025-03-12", "2025-03-12", "bu gün"},
        {"сегодня", "month", "2025-03-12", "2025-03-12", "bu gün"},
        {"keçən ay", "month", "2025-02-01", "2025-02-28", "keçən ay"},
        {"в прошлом месяце", "month", "2025-02-01", "2025-02-28", "keçən ay"},
        {"keçən il", "month", "2024-01-01", "2024-12-31", "keçən il"},
        {"dekabrda", "month", "2024-12-01", "2024-12-31", "Dekabr 2024"},
        {"mart", "month", "2025-03-01", "2025-03-12", "Mart 2025"},
        {"iyul ayında", "month", "2024-07-01", "2024-07-31", "Iyul 2024"},
        {"mayın satışı", "month", "2024-05-01", "2024-05-31", "May 2024"},
        {"may ayında", "month", "2024-05-01", "2024-05-31", "May 2024"},
        {"mayonez satışı", "month", "2025-03-01", "2025-03-12", "bu ay"},
        {"mart və aprel", "month", "2025-03-01", "2025-03-12", "Mart 2025"},
        {"aprel və mart", "month", "2025-03-01", "2025-03-12", "Mart 2025"},
        {"Marty", "month", "2025-03-01", "2025-03-12", "Mart 2025"},
        {"август", "month", "2024-08-01", "2024-08-31", "август 2024"},
        {"bu ay", "all", "2025-03-01", "2025-03-12", "bu ay"},
        {"ümumi satış", "month", "none", "none", "bütün vaxt"},
        {"за все время", "month", "none", "none", "bütün vaxt"},
        {"", "month", "2025-03-01", "2025-03-12", "bu ay"},
        {"", "30", "2025-02-11", "2025-03-12", "son 30 gün"},
        {"", "all", "none", "none", "bütün vaxt"},
        {"", "anything", "2025-03-01", "2025-03-12", "bu ay"},
        {"son 0 gün", "month", "2025-03-13", "2025-03-12", "son 0 gün"},
    };
    for (const PeriodCase& c : cases) {
        const SmartPeriod p = parse_period(c.q, c.default_kind);
        // Expectations that do not stop the test, with the question attached, so one run reports
        // each failing row by its wording.
        EXPECT_EQ(day_or_none(p.first), c.first) << c.q;
        EXPECT_EQ(day_or_none(p.last), c.last) << c.q;
        EXPECT_EQ(p.name, c.name) << c.q;
    }
}

// "ayın" and "ayı" key to "ain" and "ai": the month words are read in these case forms too,
// so a follow-up "bəs keçən ayın?" is about last month, not this one.
TEST_F(PeriodParsingTest, MonthWordsInTheirCaseForms) {
    // Several rows pass a default other than the expected period. With "month" as the default, "bu
    // ayın satışı" would give this month even if its words were not recognised; with "all" a miss
    // shows. When this month and last month are both named, last month is taken.
    const PeriodCase cases[] = {
        {"bəs keçən ayın?", "month", "2025-02-01", "2025-02-28", "keçən ay"},
        {"keçən ayı", "month", "2025-02-01", "2025-02-28", "keçən ay"},
        {"ötən ayın satışı", "30", "2025-02-01", "2025-02-28", "keçən ay"},
        {"bu ayın satışı", "all", "2025-03-01", "2025-03-12", "bu ay"},
        {"bu ayı keçən ayla müqayisə et", "all", "2025-02-01", "2025-02-28", "keçən ay"},
        {"son 3 ayın satışı", "month", "2024-12-13", "2025-03-12", "son 3 ay"},
        {"son 2 ayı", "month", "2025-01-12", "2025-03-12", "son 2 ay"},
        {"keçən ayda", "month", "2025-02-01", "2025-02-28", "keçən ay"},
    };
    for (const PeriodCase& c : cases) {
        const SmartPeriod p = parse_period(c.q, c.default_kind);
        EXPECT_EQ(day_or_none(p.first), c.first) << c.q;
        EXPECT_EQ(day_or_none(p.last), c.last) << c.q;
        EXPECT_EQ(p.name, c.name) << c.q;
    }
}

TEST_F(PeriodParsingTest, WeeksAndMonthsAtTheirEdges) {
    // On Monday 10 March this week is that day alone.
    set_fake_now(local_time(2025, 3, 10, 9, 0, 0));
    // No default kind is passed in this test, and the clock is moved between calls, so each
    // parse_period call has to read the current time afresh.
    SmartPeriod p = parse_period("bu həftə");
    EXPECT_EQ(day_or_none(p.first), "2025-03-10");
    EXPECT_EQ(day_or_none(p.last), "2025-03-10");
    // Last month seen from January is December of the year before.
    set_fake_now(local_time(2025, 1, 15, 9, 0, 0));
    p = parse_period("keçən ay");
    EXPECT_EQ(day_or_none(p.first), "2024-12-01");
    EXPECT_EQ(day_or_none(p.last), "2024-12-31");
    // February asked on 1 March of a leap year ends on the 29th.
    set_fake_now(local_time(2024, 3, 1, 9, 0, 0));
    // February has just ended, so the latest one is in the same year, unlike the month names still
    // ahead in the table above.
    p = parse_period("fevral");
    EXPECT_EQ(day_or_none(p.first), "2024-02-01");
    EXPECT_EQ(day_or_none(p.last), "2024-02-29");
    EXPECT_EQ(p.name, "Fevral 2024");
}

TEST(TopNTest, TheFirstStandAloneCountThatIsNoPeriodLength) {
    // A count is accepted from 1 to 500; 0, 600 and 1000 give the default and are not clamped.
    // Decimals such as 2.5 and 1,5 are not counts either. A number is passed over when a time unit
    // follows it, so "9 saat və 25 mal" gives 25, but in "saat 9 və 25 mal" the unit comes before
    // and 9 is taken. Units match in upper case too.
    const struct {
        const char* q;
        int default_n, want;
    } cases[] = {
        {"Bu ay ən çox satılan 10 mal", 10, 10},
        {"Son 30 gündə günlük satış", 10, 10},
        {"Son 3 ayda satılmayan mallar", 20, 20},
        {"ən çox satılan 5 mal son 30 gündə", 10, 5},
        {"top 0", 15, 15},
        {"top 600", 15, 15},
        {"top 500", 15, 500},
        {"ən çox satılan 3 mal son 13 gündə", 10, 10},
        {"10 ayaqqabı", 10, 10},
        {"1000 mal", 10, 10},
        {"2.5 mal", 10, 10},
        {"1,5 mal", 10, 10},
        {"9 saat və 25 mal", 10, 25},
        {"saat 9 və 25 mal", 10, 9},
        {"24 SAAT ərzində 7 mal", 10, 7},
        {"7 HƏFTƏ 12 mal", 10, 12},
        {"", 20, 20},
        {"mal", 10, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(_topn(c.q, c.default_n), c.want) << c.q;
}

// A report's cents agree with the receipts: halves go up as the till rounds money, on the
// decimal value the number stands for (2.675 is 2.68 as on a receipt).
TEST(RoundingTest, CellsRoundHalvesUpAsMoneyDoesAndKeepWholeNumbers) {
    // Null, empty text and 0.0 become the whole number 0, yet 0.0004 rounds to the decimal 0.0.
    // Numeric text is read as a number, and negative halves move away from zero: −1.005 becomes
    // −1.01.
    const struct {
        Record v;
        int n;
        Record want;
    } cases[] = {
        {Record(), 2, 0},     {Record(""), 2, 0}, {0.0, 2, 0},     {0.125, 2, 0.13},
        {0.135, 2, 0.14},     {2.675, 2, 2.68},   {7, 3, 7},       {-3, 2, -3},
        {1.23456, 4, 1.2346}, {0.0004, 3, 0.0},   {"2.5", 2, 2.5}, {-1.005, 2, -1.01}, {1.23445, 4, 1.2345},
    };
    for (const auto& c : cases) {
        const Record got = _r(c.v, c.n);
        // The kind is checked separately because the comparison as doubles below cannot tell 0
        // from 0.0, which print differently in a row.
        EXPECT_EQ(got.is_number_integer(), c.want.is_number_integer()) << c.v.dump();
        EXPECT_DOUBLE_EQ(got.get<double>(), c.want.get<double>()) << c.v.dump();
    }
}

TEST(BetweenTest, BoundsAreDaysAndTheEndIsTheDayAfter) {
    using std::chrono::day;
    using std::chrono::month;
    using std::chrono::year;
    const Day first{year{2025}, month{3}, day{1}}, last{year{2025}, month{3}, day{31}};
    // The list starts with a parameter already in it, to show that _between appends and leaves
    // earlier ones in place; their order must match the order of the placeholders in the query.
    Params args{"mine"};
    EXPECT_EQ(_between("s.created_at", std::nullopt, std::nullopt, args), "");
    EXPECT_EQ(args, Params{"mine"});
    // The end is exclusive because created_at holds a time as well: "2025-03-31T15:00:00" sorts
    // after the bare "2025-03-31" but before "2025-04-01", so the whole last day is kept.
    EXPECT_EQ(_between("s.created_at", first, last, args),
              " AND s.created_at >= ? AND s.created_at < ?");
    EXPECT_EQ(args, (Params{"mine", "2025-03-01", "2025-04-01"}));
    Params open_end;
    EXPECT_EQ(_between("created_at", first, std::nullopt, open_end), " AND created_at >= ?");
    EXPECT_EQ(open_end, Params{"2025-03-01"});
    Params open_start;
    EXPECT_EQ(
        _between("r.created_at", std::nullopt, Day{year{2024}, month{12}, day{31}}, open_start),
        " AND r.created_at < ?");
    EXPECT_EQ(open_start, Params{"2025-01-01"});
}

TEST(SearchKeyTest, WordsAreFoundByTheirKeysInsideLongerWords) {
    // The question is turned into its key once, then searched with several word lists; the words
    // themselves are passed in ordinary spelling.
    const std::string qk = K("Hansı firmanın malları ÇOX satılır");
    // One match is enough: "ən çox" does not occur in the question, but "hansi" matches "Hansı"
    // because both have the same key.
    EXPECT_TRUE(_has(qk, {"ən çox", "hansi"}));
    EXPECT_TRUE(_has(qk, {"mal"}));  // inside "malları"
    // An empty word list matches nothing.
    EXPECT_FALSE(_has(qk, {}));
    EXPECT_FALSE(_has(qk, {"borc", "сколько"}));
    // Cyrillic and Latin spellings meet in one key, so a question in either script finds the same
    // word.
    EXPECT_EQ(K("шоколад"), K("Şokolad"));
}

TEST(SmartResultTest, TheRecordFormCarriesTheChartsColumnsOnlyWhenItDrawsOne) {
    SmartResult res;
    res.title = "Az qalan mallar";
    res.cols = {"Mal", "Qalıq"};
    res.rows = {{"Un", 2.0}, {"Duz", Record()}};
    // Compared as text, so the order of the keys counts too. An empty note leaves out its key, and
    // a null cell stays null and does not become 0.
    EXPECT_EQ(res.to_record().dump(),
              R"({"ok":true,"title":"Az qalan mallar","cols":["Mal","Qalıq"],)"
              R"("rows":[["Un",2.0],["Duz",null]],"chart":{"type":"none"}})");
    res.chart = {"bar", "Mal", "Qalıq"};
    res.note = "Qeyd";
    const Record r = res.to_record();
    EXPECT_EQ(r["chart"].dump(), R"({"type":"bar","x":"Mal","y":"Qalıq"})");
    EXPECT_EQ(r["note"], "Qeyd");
}

}  // namespace
}  // namespace varokan::smart
