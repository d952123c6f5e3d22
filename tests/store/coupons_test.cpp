/*
 * Checks how coupons are issued, looked up, used and pruned, and how birthdays are parsed, listed,
 * greeted and counted. Coupons live in one JSON object under the meta key "bday_coupons", keyed by
 * code: creation and use rewrite it, while lookup, the birthday's coupon and the month results
 * read it. Greetings sit in a second object, "bday_sent", which holds one date per customer. Dates
 * are worked out from a fake clock that stands at 15 March 2025 until a test moves it.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "store/clock.h"
#include "store/coupon_book.h"
#include "store/data_store_internals.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class Coupons : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The store is opened before the day is pinned, and the expected dates below count from
        // that day unless a test calls today() again.
        open("market");
        today(2025, 3, 15);
    }
    // Moves the clock but leaves the store open, so a test can issue a coupon on one day and look
    // it up on another.
    static void today(int y, int m, int d) { set_fake_now(local_time(y, m, d, 12, 0, 0)); }
    // Returns the raw stored text, so comparing two results also catches a rewrite that changes
    // just the key order or the number format.
    std::string stored() { return text_of(store->get_meta("bday_coupons", "")); }
    // Writes the map past CouponBook, which lets a test plant records that creation would not
    // produce, such as one without an end date.
    void store_map(const Record& map) { write_meta(store->conn(), "bday_coupons", json_line(map)); }
    std::string make(const Record& pct = 10, const Record& days = 7,
                     const std::string& prefix = "AD", const Record& cid = "c1") {
        // Creation returns a pair of code and last valid day; the code alone is kept here. With
        // the default 7 days the last day is 2025-03-22.
        return CouponBook(store->conn())
            .create(prefix, cid, "Əli Həsənov", pct, days, "discount")[0];
    }
    // Builds a record in the stored shape. An empty `used` means the coupon is still free;
    // otherwise it holds the id passed when it was used.
    static Record coupon(const std::string& cid, const std::string& created,
                         const std::string& until, const std::string& used = "") {
        return {{"cid", cid},         {"name", "X"},    {"pct", 5.0},  {"kind", "discount"},
                {"created", created}, {"until", until}, {"used", used}};
    }
};

TEST_F(Coupons, WinbackCouponStoredWholeAsOneJsonLine) {
    // The percent is given as text and must be stored as a number. Thirty days from 15 March is 14
    // April: 16 days to the end of March and 14 more.
    const Record pair =
        CouponBook(store->conn()).create("GD", "c7", "Əli Həsənov", "15", 30, "winback");
    ASSERT_EQ(pair.size(), 2u);
    const std::string code = pair[0];
    EXPECT_TRUE(std::regex_match(code, std::regex("GD[0-9]{6}"))) << code;
    EXPECT_EQ(pair[1], "2025-04-14");
    const Record saved = CouponBook(store->conn()).all()[code];
    EXPECT_EQ(saved, (Record{{"cid", "c7"},
                             {"name", "Əli Həsənov"},
                             {"pct", 15.0},
                             {"kind", "winback"},
                             {"created", "2025-03-15"},
                             {"until", "2025-04-14"},
                             {"used", ""}}));
    // JSON equality treats 15 and 15.0 as the same number, so the comparison above would not
    // notice an integer; the type needs its own check.
    EXPECT_TRUE(saved["pct"].is_number_float());
    // Pins the exact text: keys stay in the order they were added, letters outside ASCII are not
    // escaped, and the percent keeps its ".0".
    EXPECT_EQ(stored(), "{\"" + code +
                            "\": {\"cid\": \"c7\", \"name\": \"Əli Həsənov\", \"pct\": 15.0, "
                            "\"kind\": \"winback\", \"created\": \"2025-03-15\", \"until\": "
                            "\"2025-04-14\", \"used\": \"\"}}");
}

TEST_F(Coupons, BirthdayCouponsGetAdCodesAndTheGivenKind) {
    // Zero percent is accepted, so the lower bound is inclusive. The call after it leaves the kind
    // out and gets "discount".
    const Record gift = store->create_bday_coupon("c1", "Aygün", 0, 9.9, "gift");
    const Record discount = store->create_bday_coupon("c1", "Aygün", 10, 3);
    EXPECT_TRUE(std::regex_match(gift[0].get<std::string>(), std::regex("AD[0-9]{6}")));
    EXPECT_EQ(gift[1], "2025-03-24");  // the fraction of the days is dropped
    const Record map = CouponBook(store->conn()).all();
    EXPECT_EQ(map[gift[0].get<std::string>()]["kind"], "gift");
    EXPECT_EQ(map[discount[0].get<std::string>()]["kind"], "discount");
    // A new coupon goes last.
    EXPECT_EQ(map.items().begin().key(), gift[0].get<std::string>());
}

TEST_F(Coupons, ManyCouponsGetDistinctCodesAndNoneIsReplaced) {
    std::set<std::string> codes;
    for (int i = 0; i < 300; ++i) codes.insert(make(10, 7, "AD", "c" + std::to_string(i)));
    // A repeated code would shrink this set, and overwriting an entry would shrink the stored map,
    // so the two sizes together show that no coupon was lost.
    EXPECT_EQ(codes.size(), 300u);
    const Record map = CouponBook(store->conn()).all();
    EXPECT_EQ(map.size(), 300u);
    for (const std::string& code : codes) EXPECT_TRUE(map.contains(code)) << code;
}

TEST_F(Coupons, BadPercentOrDaysRefusedAndStoredMapKept) {
    const std::string code = make();
    const std::string before = stored();
    struct Case {
        Record pct, days;
        std::string message;
    };
    // "nan" and "inf" can be parsed as floating-point values, yet they are refused. A range test
    // alone could let NaN through, because each ordered comparison with it is false, so it must
    // get the "not a number" message and not the range one. The day count 1e12 is finite but still
    // refused.
    const std::vector<Case> cases = {
        {"on", 7, "Faiz rəqəmlə yazılmalıdır"},       {nullptr, 7, "Faiz rəqəmlə yazılmalıdır"},
        {"nan", 7, "Faiz rəqəmlə yazılmalıdır"},      {150, 7, "Faiz 0 ilə 100 arasında olmalıdır"},
        {-5, 7, "Faiz 0 ilə 100 arasında olmalıdır"}, {10, "yeddi", "Kuponun gün sayı səhvdir"},
        {10, "inf", "Kuponun gün sayı səhvdir"},      {10, 1e12, "Kuponun gün sayı səhvdir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pct.dump() + " " + c.days.dump());
        EXPECT_EQ(refusal([&] { make(c.pct, c.days); }), c.message);
    }
    // A refused creation must not touch the map, neither by adding a coupon nor by pruning or
    // reformatting what is there.
    EXPECT_EQ(stored(), before);
}

TEST_F(Coupons, CreationPrunesCouponsEndedMoreThanSixtyDaysAgo) {
    // From 14 January to 15 March is 17 + 28 + 15 = 60 days, so this one stays; the next ended on
    // 13 January, 61 days back, and goes. Having been used does not affect pruning.
    Record old = coupon("c1", "2025-01-01", "2025-01-14", "s1");  // exactly 60 days back
    Record older = coupon("c2", "2025-01-01", "2025-01-13");
    Record no_until = coupon("c3", "2025-01-01", "");
    // A coupon without an end date cannot be shown to be recent and is dropped too, which leaves
    // the 60-day one and the new one.
    no_until.erase("until");
    store_map({{"AD000001", old}, {"AD000002", older}, {"GD000003", no_until}});
    const std::string code = make();
    const Record map = CouponBook(store->conn()).all();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["AD000001"], old);
    EXPECT_TRUE(map.contains(code));
}

TEST_F(Coupons, UnreadableMapReadsEmptyAndIsReplacedByTheNextCoupon) {
    // The last two texts are valid JSON but not objects; they are handled like broken or empty
    // text, with no error raised.
    for (const char* text : {"", "{not json", "[1, 2]", "\"text\""}) {
        SCOPED_TRACE(text);
        write_meta(store->conn(), "bday_coupons", text);
        EXPECT_EQ(CouponBook(store->conn()).all(), Record::object());
        // Lookup returns a pair: the coupon with an empty message when it can be used, or null
        // with the reason when it cannot.
        EXPECT_EQ(store->find_coupon("AD123456"), Record::array({nullptr, "Belə kupon yoxdur"}));
    }
    const std::string code = make();
    EXPECT_EQ(CouponBook(store->conn()).all().size(), 1u);
    EXPECT_TRUE(CouponBook(store->conn()).all().contains(code));
}

TEST_F(Coupons, FindNormalisesTheTypedCodeButUseTakesItExactly) {
    const std::string code = make();
    std::string lower = code;
    // Relies on the "AD" prefix that make() passes by default; the digits have no case to change.
    lower[0] = 'a';
    lower[1] = 'd';
    const Record found = store->find_coupon("  " + lower + " \t");
    EXPECT_EQ(found[1], "");
    EXPECT_EQ(found[0]["cid"], "c1");

    const std::string before = stored();
    // A code that does not match exactly is ignored without an error, so a caller has to pass the
    // stored code and not the text as typed.
    store->use_coupon(lower, "sale-1");
    store->use_coupon(" " + code, "sale-1");
    EXPECT_EQ(stored(), before);
    store->use_coupon(code, "sale-1");
    EXPECT_EQ(CouponBook(store->conn()).all()[code]["used"], "sale-1");
    EXPECT_EQ(store->find_coupon(code), Record::array({nullptr, "Bu kupon artıq istifadə olunub"}));
    EXPECT_EQ(store->find_coupon(nullptr), Record::array({nullptr, "Belə kupon yoxdur"}));
}

TEST_F(Coupons, UsedCouponStaysWithTheSaleThatUsedItFirst) {
    const std::string code = make();
    store->use_coupon(code, "sale-1");
    // A later use neither overwrites the first nor raises an error, so the caller gets no sign
    // here that the coupon was already taken.
    store->use_coupon(code, "sale-2");
    store->use_coupon(code, "hediyye");
    EXPECT_EQ(CouponBook(store->conn()).all()[code]["used"], "sale-1");
    // An unknown code must not create an entry in the map either.
    store->use_coupon("AD999999x", "sale-3");  // unknown: ignored
    EXPECT_EQ(CouponBook(store->conn()).all().size(), 1u);
}

TEST_F(Coupons, ValidThroughItsLastDayThenExpired) {
    // With zero days the last valid day is the day of issue, so the coupon works on 15 March and
    // is refused from 16 March on.
    const std::string today_code = make(10, 0);
    const std::string used_code = make(10, 0);
    store->use_coupon(used_code, "sale-1");
    EXPECT_EQ(store->find_coupon(today_code)[1], "");
    today(2025, 3, 16);
    EXPECT_EQ(store->find_coupon(today_code),
              Record::array({nullptr, "Kuponun müddəti 2025-03-15 tarixində bitib"}));
    // Used and expired: the use is reported.
    EXPECT_EQ(store->find_coupon(used_code)[1], "Bu kupon artıq istifadə olunub");
}

// ---- birthdays ----

class CouponsBirthdays : public Coupons {
  protected:
    void customer(const std::string& id, const std::string& name, const std::string& birthday,
                  int active = 1) {
        insert_customer(*store, id, name,
                        {{"phone", ""},
                         {"created_at", "2024-01-01T10:00:00"},
                         {"active", active},
                         {"birthday", birthday}});
    }
    // Keeps the order of the rows, so comparing the result also checks the sorting.
    Texts ids(const Record& rows) {
        Texts out;
        for (const Record& r : rows) out.push_back(r["id"]);
        return out;
    }
    // Returns null when no row has the id.
    Record row_of(const Record& rows, const std::string& id) {
        for (const Record& r : rows)
            if (r["id"] == id) return r;
        return nullptr;
    }
};

TEST_F(CouponsBirthdays, ParseBirthdayAcceptsTheTypedForms) {
    // The result is month-day, with the year in front when one was typed. Empty parts are skipped,
    // so "15..03." still has two parts, and a fourth part is ignored. A year of 0 or 00 counts as
    // no year. Two-digit years go to either century: 85 becomes 1985 and 05 becomes 2005. 29
    // February is accepted even for 1990, which was not a leap year.
    const std::vector<std::pair<Record, std::string>> cases = {
        {nullptr, ""},
        {"", ""},
        {"   ", ""},
        {"15.03", "03-15"},
        {"5.3", "03-05"},
        {"15/03/1990", "1990-03-15"},
        {"15-03-1990", "1990-03-15"},
        {"15 . 03 . 1990", "1990-03-15"},
        {"15..03.", "03-15"},
        {"15.03.85", "1985-03-15"},
        {"15.03.05", "2005-03-15"},
        {"15.03.0", "03-15"},
        {"15.03.00", "03-15"},
        {"29.02", "02-29"},
        {"29.02.1990", "1990-02-29"},
        {"15.03.1990.7", "1990-03-15"},
        {"01.01.1900", "1900-01-01"},
        {"31.12.2025", "2025-12-31"},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed.dump());
        EXPECT_EQ(DataStore::parse_birthday(typed), expected);
    }
}

TEST_F(CouponsBirthdays, ParseBirthdayRefusesEverythingElseWithOneMessage) {
    const std::string message =
        "Ad gününü gün.ay və ya gün.ay.il şəklində yazın (məs. 15.03 və ya 15.03.1990)";
    // With the clock in 2025 the year may run from 1900 to 2025. The limit is on the year, not the
    // full date: 31.12.2025 is still ahead yet accepted above, while 2026 is refused. "15.03.30"
    // is refused and not read as 1930. The stored form "1990-03-15" is no valid input, since the
    // day comes first, and a number too large for an integer must end in the same message.
    for (const char* typed :
         {"15.03.30", "15.03.2026", "15.03.1899", "15.03.100", "30.02", "31.04", "0.03", "15.13",
          "15", "abc", "15.x", "1990-03-15", "15.03.x", "99999999999999999999.03"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(refusal([&] { DataStore::parse_birthday(typed); }), message);
    }
}

TEST_F(CouponsBirthdays, BirthdayTextShowsDayMonthAndYear) {
    EXPECT_EQ(DataStore::birthday_text(""), "");
    EXPECT_EQ(DataStore::birthday_text(nullptr), "");
    // The stored form has the month first and the shown form the day first; without a stored year,
    // none is shown.
    EXPECT_EQ(DataStore::birthday_text("03-15"), "15.03");
    EXPECT_EQ(DataStore::birthday_text("1990-03-15"), "15.03.1990");
}

TEST_F(CouponsBirthdays, LeapDayBirthdayFallsOnTheTwentyEighthInOtherYears) {
    customer("c1", "Leyla", "02-29");
    today(2025, 2, 28);
    // A span of 0 covers today alone. 2025 has no 29 February, so the birthday moves to the 28th
    // and is due now.
    Record rows = store->birthdays_between(0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["next"], "2025-02-28");
    EXPECT_EQ(rows[0]["in_days"], 0);
    EXPECT_EQ(ids(store->birthdays_today()), Texts{"c1"});

    // 2028 is a leap year, so the 28th is the day before and the birthday must not be reported
    // early.
    today(2028, 2, 28);
    EXPECT_TRUE(store->birthdays_between(0).empty());
    EXPECT_TRUE(store->birthdays_today().empty());
    rows = store->birthdays_between(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["next"], "2028-02-29");
    EXPECT_EQ(rows[0]["in_days"], 1);
}

TEST_F(CouponsBirthdays, NextBirthdayDaysAndAge) {
    customer("y", "Yaşlı", "1990-03-15");
    customer("n", "Yaşsız", "03-15");
    customer("off", "Passiv", "03-15", 0);
    customer("none", "Boş", "");
    // The inactive customer and the one without a birthday are left out. The age is 2025 - 1990 =
    // 35, and null when the year of birth is unknown.
    Record rows = store->birthdays_between(0);
    EXPECT_EQ(ids(rows), (Texts{"y", "n"}));  // "yaşlı" before "yaşsız"
    EXPECT_EQ(row_of(rows, "y")["age"], 35);
    EXPECT_TRUE(row_of(rows, "n")["age"].is_null());
    EXPECT_EQ(row_of(rows, "y")["phone"], "");  // the customer's columns come along
    EXPECT_EQ(ids(store->birthdays_today()), (Texts{"y", "n"}));

    today(2025, 3, 16);
    // The birthday was yesterday, so the next one is 364 days off. The end of the span is
    // inclusive: 363 misses it and 364 finds it, with the age being the one reached on that day,
    // 36.
    EXPECT_TRUE(store->birthdays_between(363).empty());
    rows = store->birthdays_between(364);
    const Record y = row_of(rows, "y");
    EXPECT_EQ(y["next"], "2026-03-15");
    EXPECT_EQ(y["in_days"], 364);
    EXPECT_EQ(y["age"], 36);
    // A negative span gives an empty list, not an error.
    EXPECT_TRUE(store->birthdays_between(-1).empty());
}

TEST_F(CouponsBirthdays, RowsOfOneDayComeInLowerCasedNameOrder) {
    customer("c1", "ceyhun", "03-16");
    customer("c2", "Bəhruz", "03-16");
    customer("c3", "Anar", "03-17");
    customer("c4", "ayan", "03-16");
    customer("c5", "Ayan", "03-16");
    // The date sorts before the name: c3 comes last because its birthday is a day later, although
    // its name would precede c2. The names of c4 and c5 are equal once lower-cased, and c4 stays
    // in front.
    EXPECT_EQ(ids(store->birthdays_between(2)), (Texts{"c4", "c5", "c2", "c1", "c3"}));
}

TEST_F(CouponsBirthdays, StoredBirthdayThatIsNoDateFailsTheList) {
    customer("c1", "Pozuq", "ab-cd");
    // One unreadable birthday fails the whole list; the row is not skipped silently.
    EXPECT_NE(refusal([&] { store->birthdays_between(30); }), "");
}

TEST_F(CouponsBirthdays, GreetingCountsFromSevenDaysBeforeTheBirthday) {
    today(2025, 3, 8);
    store->bday_mark_sent("c1");
    // 8 March is exactly 7 days before the 15th and counts; for a birthday on the 16th it is 8
    // days before and does not.
    EXPECT_EQ(store->bday_sent_on("c1", "2025-03-15"), "2025-03-08");
    EXPECT_EQ(store->bday_sent_on("c1", "2025-03-16"), "");
    EXPECT_EQ(store->bday_sent_on("c2", "2025-03-15"), "");
    // A later mark replaces the earlier one.
    today(2025, 3, 20);
    store->bday_mark_sent("c1");
    EXPECT_EQ(DataStoreInternals::bday_sent(*store), (Record{{"c1", "2025-03-20"}}));
    // The map keeps just the latest mark, and one from March 2025 is far too early to count for
    // the birthday in 2026.
    EXPECT_EQ(store->bday_sent_on("c1", "2026-03-15"), "");
    EXPECT_EQ(text_of(store->get_meta("bday_sent", "")), "{\"c1\": \"2025-03-20\"}");
}

TEST_F(CouponsBirthdays, UnreadableGreetingMapIsEmptyAndReplacedByTheNextMark) {
    write_meta(store->conn(), "bday_sent", "{oops");
    EXPECT_EQ(DataStoreInternals::bday_sent(*store), Record::object());
    EXPECT_EQ(store->bday_sent_on("c1", "2025-03-15"), "");
    store->bday_mark_sent("c2");
    // The broken text is not kept or repaired: the map holds the new mark alone.
    EXPECT_EQ(DataStoreInternals::bday_sent(*store), (Record{{"c2", "2025-03-15"}}));
}

TEST_F(CouponsBirthdays, CouponOfABirthdayIsTheLatestEndingOneSinceTheDate) {
    Record no_created = coupon("c1", "", "2025-03-25");
    no_created.erase("created");
    store_map({{"AD000001", coupon("c1", "2025-03-01", "2025-03-20")},
               {"GD000002", coupon("c1", "2025-03-09", "2025-03-22")},
               {"AD000003", coupon("c1", "2025-03-10", "2025-03-22")},
               {"AD000004", coupon("c2", "2025-03-10", "2025-04-30")},
               {"AD000005", coupon("c1", "2025-02-01", "2025-05-01")}});
    // AD000005 ends last but was issued before the given date, and AD000004 belongs to another
    // customer. Of the rest, two end on 22 March, and the one stored first wins. The prefix plays
    // no part, so a GD code can be returned.
    EXPECT_EQ(store->bday_coupon_of("c1", "2025-03-08"),
              Record::array({"GD000002", coupon("c1", "2025-03-09", "2025-03-22")}));
    EXPECT_EQ(store->bday_coupon_of("c9", "2025-03-08"), Record::array({nullptr, nullptr}));
    // Without `created` the last day stands in for it.
    Record map = CouponBook(store->conn()).all();
    map["AD000006"] = no_created;
    store_map(map);
    // The end date, 25 March, is taken as the issue date and is not before 24 March, so this
    // coupon qualifies; the others were issued too early.
    EXPECT_EQ(store->bday_coupon_of("c1", "2025-03-24")[0], "AD000006");
}

TEST_F(CouponsBirthdays, MonthResultsCountGreetingsUsedCouponsAndTheirSales) {
    EXPECT_EQ(store->bday_stats("2025-03-01"), (Record{{"sent", 0}, {"used", 0}, {"sales", 0.0}}));
    store->conn().transaction([&] {
        for (const auto& [id, total] : {std::pair{"s1", 10.105}, std::pair{"s2", 20.0}})
            store->conn().run("INSERT INTO sales(id, created_at, total) VALUES (?, ?, ?)",
                              {id, "2025-03-10T10:00:00", total});
    });
    // The given date is a lower bound with no end of month: 2 March and 1 April count and 27
    // February does not, so two were sent.
    write_meta(store->conn(), "bday_sent",
               json_line({{"a", "2025-03-02"}, {"b", "2025-02-27"}, {"c", "2025-04-01"}}));
    Record winback = coupon("c4", "2025-03-05", "2025-04-05", "s2");
    winback["kind"] = "winback";
    store_map({{"AD000001", coupon("c1", "2025-03-03", "2025-03-20", "s1")},
               {"AD000002", coupon("c2", "2025-03-03", "2025-03-20", "hediyye")},
               {"AD000003", coupon("c3", "2025-02-20", "2025-03-20", "s2")},  // issued earlier
               {"AD000004", coupon("c3", "2025-03-04", "2025-03-20")},        // not used
               {"AD000005", coupon("c5", "2025-03-06", "2025-03-20", "gone")},
               {"GD000006", winback}});
    // Four used coupons were issued since 1 March: AD000001, AD000002, AD000005 and GD000006, so
    // the winback kind counts too. Sales add up to 10.105 + 20 = 30.105, rounded to 30.11.
    // "hediyye" and "gone" match no sale and add nothing, but their coupons still count as used.
    EXPECT_EQ(store->bday_stats("2025-03-01"),
              (Record{{"sent", 2}, {"used", 4}, {"sales", 30.11}}));
}

}  // namespace
