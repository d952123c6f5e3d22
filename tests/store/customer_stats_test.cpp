// Purchase history of customers (statistics, latest sales, visit rows) and the win-back
// messages: marks, came-back answers, the lapsed-customer list and the results.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan {
namespace {

using testing::insert_customer;

// Writes customers, sales and sale lines straight into a store and checks what is worked out from
// them: purchase statistics, visit rows, and how customers respond to win-back messages. The clock
// stands at noon on 10 May 2024, so the day counts, marks and coupon dates below follow from it,
// and a test that needs a later moment moves it forward. Marks and coupons are kept as JSON text
// under meta keys, which some tests write directly to get dates other than the current one. Times
// are ISO text, and the tests near a limit depend on the fraction of a second.
class CustomerStats : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2024, 5, 10, 12, 0, 0));
    }
    // The phone is built from the id, so customers with different ids get different numbers.
    void customer(const std::string& id, const std::string& name, int active = 1) {
        insert_customer(
            *store, id, name,
            {{"phone", "050" + id}, {"created_at", "2024-01-01T09:00:00"}, {"active", active}});
    }
    // Earned and used bonus are fixed shares of the total, one twentieth and one fortieth, so a
    // sale of 100 carries 5.0 and 2.5. `credit` is the unpaid part, which shows up as the
    // customer's debt.
    void sale(const std::string& id, const std::string& cid, const std::string& at, double total,
              const std::string& status = "completed", double credit = 0) {
        sql("INSERT INTO sales(id, created_at, total, status, customer_id, cashier, credit_part, "
            "bonus_earned, bonus_used) VALUES (?, ?, ?, ?, ?, 'Kassir', ?, ?, ?)",
            {id, at, total, status, cid, credit, total / 20, total / 40});
    }
    // The product id comes from the name, so two lines with one name are the same product and
    // their quantities can add up when the favourite is chosen.
    void item(const std::string& sale, const std::string& name, double qty) {
        sql("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
            "VALUES (?, ?, ?, 1, ?)",
            {sale, "p-" + name, name, qty});
    }
    // Gives null when the customer has no visit row, which lets a test tell a missing row from a
    // row with zero visits.
    Record visit_row(const std::string& cid) {
        for (const Record& r : DataStoreInternals::visit_rows(*store))
            if (r["id"] == cid) return r;
        return nullptr;
    }
    Texts names(const Record& rows) {
        Texts out;
        for (const Record& r : rows) out.push_back(text_of(r["name"]));
        return out;
    }
};

// The statistics take completed sales of zero as well, while a visit needs a total above zero. For
// c1 that makes three sales but two visits, and the last dates differ too: s4 on 5 May in the
// statistics, s2 on 3 May in the visit row.
TEST_F(CustomerStats, OnlyCompletedSalesCountAndOnlyPositiveOnesAreVisits) {
    customer("c1", "Aysel");
    customer("c2", "Boş");
    customer("c3", "Passiv", 0);
    sale("s1", "c1", "2024-05-01T10:00:00", 10.1);
    sale("s2", "c1", "2024-05-03T10:00:00.5", 5.2);
    sale("s3", "c1", "2024-05-04T10:00:00", 100, "refunded");
    sale("s4", "c1", "2024-05-05T10:00:00", 0);  // counts in the statistics, is no visit
    sale("s5", "c3", "2024-05-05T10:00:00", 7);

    const Record st = store->customer_stats("c1");
    // The refunded 100 is left out: 10.1 + 5.2 + 0 is 15.3, the earned 0.765 comes out as 0.77,
    // and the used 0.2525 + 0.13 = 0.3825 as 0.38.
    EXPECT_EQ(st, (Record{{"sales_count", 3},
                          {"spent", 15.3},
                          {"earned", 0.77},  // 0.505 + 0.26
                          {"used", 0.38},
                          {"last", "2024-05-05T10:00:00"}}));
    const Record none = {
        {"sales_count", 0}, {"spent", 0.0}, {"earned", 0.0}, {"used", 0.0}, {"last", nullptr}};
    EXPECT_EQ(store->customer_stats("c2"), none);
    EXPECT_EQ(store->customer_stats("nobody"), none);
    EXPECT_EQ(store->customer_stats("c3")["sales_count"], 1);  // deactivated: still reported

    // The list of sales keeps refunded ones. Newest first it runs s4, s3, s2, s1, so s3 stands at
    // index 1.
    const Record sales = store->customer_sales("c1");
    ASSERT_EQ(sales.size(), 4u);
    EXPECT_EQ(sales[1], (Record{{"id", "s3"},
                                {"created_at", "2024-05-04T10:00:00"},
                                {"total", 100.0},
                                {"bonus_earned", 5.0},
                                {"bonus_used", 2.5},
                                {"status", "refunded"},
                                {"cashier", "Kassir"}}));
    EXPECT_EQ(store->customer_sales("c3").size(), 1u);

    const Record v = visit_row("c1");
    Texts keys;
    for (const auto& [k, _] : v.items()) keys.push_back(k);
    // The keys are compared as a list, so their order counts as well as their presence.
    EXPECT_EQ(keys, (Texts{"id", "name", "phone", "bonus", "wholesale", "debt", "visits", "spent",
                           "first", "last"}));
    EXPECT_EQ(v["visits"], 2);
    EXPECT_DOUBLE_EQ(v["spent"].get<double>(), 15.3);
    EXPECT_EQ(v["first"], "2024-05-01T10:00:00");
    EXPECT_EQ(v["last"], "2024-05-03T10:00:00.5");
    const Record empty = visit_row("c2");
    EXPECT_EQ(empty["visits"], 0);
    EXPECT_EQ(empty["spent"], 0.0);
    EXPECT_TRUE(empty["first"].is_null() && empty["last"].is_null());
    // A deactivated customer gets no visit row, although the statistics and the sales above can
    // still be read.
    EXPECT_TRUE(visit_row("c3").is_null());
}

// Sales one second apart give a clear order; the last, s149, falls at 10:02:29. A limit of 100
// keeps s149 down to s50, since 149 − 99 = 50, and the call without a limit still returns all 150.
TEST_F(CustomerStats, LatestSalesAreTheNewestUpToTheLimit) {
    customer("c1", "Aysel");
    for (int i = 0; i < 150; ++i) {
        char at[32];
        std::snprintf(at, sizeof at, "2024-04-01T10:%02d:%02d", i / 60, i % 60);
        sale("s" + std::to_string(i), "c1", at, 1);
    }
    const Record rows = store->customer_sales("c1", 100);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0]["id"], "s149");
    EXPECT_EQ(rows[99]["id"], "s50");
    EXPECT_EQ(store->customer_sales("c1").size(), 150u);
}

TEST_F(CustomerStats, MarksGoToTheMapOfTheirKind) {
    EXPECT_EQ(store->winback_sent_map(), Record::object());
    // Broken JSON, and valid JSON that is not an object, read as an empty map instead of failing.
    for (const char* garbage : {"", "{bad", "[1, 2]"}) {
        write_meta(store->conn(), "winback_sent", garbage);
        EXPECT_EQ(store->winback_sent_map(), Record::object()) << garbage;
    }
    // The meta value still holds the array from the loop, so this mark has to start a new map
    // rather than extend what is stored.
    store->winback_mark_sent("c1");
    EXPECT_EQ(store->winback_sent_map(), (Record{{"c1", "2024-05-10T12:00:00"}}));

    store->winback_mark_sent("c2", "lapsed");
    set_fake_now(now() + std::chrono::seconds(90));
    store->winback_mark_sent("c1");  // a later mark replaces the time and keeps the place
    // The raw text is compared because it shows the key order: c1 stays first although its time is
    // now 90 seconds newer than that of c2.
    EXPECT_EQ(text_of(store->get_meta("winback_sent")),
              "{\"c1\": \"2024-05-10T12:01:30\", \"c2\": \"2024-05-10T12:00:00\"}");

    store->winback_mark_sent("c3", "bonus");
    store->winback_mark_sent("c4", "sms");  // any other kind is a bonus reminder
    EXPECT_EQ(store->winback_sent_map("bonus"),
              (Record{{"c3", "2024-05-10T12:01:30"}, {"c4", "2024-05-10T12:01:30"}}));
    // Bonus marks are kept apart, so the win-back map still holds just c1 and c2.
    EXPECT_EQ(store->winback_sent_map().size(), 2u);
}

TEST_F(CustomerStats, CameBackOnlyWithACompletedSaleAfterTheMark) {
    customer("c1", "Aysel");
    customer("c2", "Zaur");
    const std::string mark = "2024-05-01T10:00:05";
    // One microsecond before the mark, so it must not count as a return, and neither must the
    // refunded sale of c2 a day later.
    sale("s1", "c1", "2024-05-01T10:00:04.999999", 5);
    sale("s2", "c2", "2024-05-02T10:00:00", 5, "refunded");
    EXPECT_FALSE(store->came_back("c1", mark).get<bool>());
    EXPECT_FALSE(store->came_back("c2", mark).get<bool>());
    EXPECT_FALSE(store->came_back("", mark).get<bool>());
    sale("s3", "c1", "2024-05-01T10:00:05.123456", 5);  // later within the same second
    EXPECT_TRUE(store->came_back("c1", mark).get<bool>());
}

// With 30 days the cut-off is 10 April at noon. Five customers have a visit; Sadiq bought nine
// days ago and is the loyal one, while Yoxdur never bought and is not counted as a buyer. Among
// the lapsed, 60 days is still "risk" and 61 is "lost".
TEST_F(CustomerStats, LapsedCustomersAreGroupedAndOrdered) {
    customer("ays", "Aysel");
    sale("a1", "ays", "2024-03-11T12:00:00", 20, "completed", 7.5);  // exactly 60 days ago
    item("a1", "Su", 3);
    item("a1", "Çörək", 2);
    item("a1", "Çörək", 2);
    item("a1", "Qaytarılan", -9);
    sale("a2", "ays", "2024-05-05T10:00:00", 90, "refunded");  // no visit: still lapsed
    item("a2", "Pendir", 10);
    customer("zau", "zaur");
    sale("z1", "zau", "2024-03-10T12:00:00", 20.004);  // 61 days ago
    item("z1", "Armud", 1);
    item("z1", "Alma", 1);
    customer("iki", "Iki");
    sale("i1", "iki", "2024-04-01T10:00:00", 50);
    sale("i2", "iki", "2024-04-02T10:00:00", 50);
    customer("bir", "Bir");
    sale("b1", "bir", "2024-04-01T10:00:00", 5);
    customer("sad", "Sadiq");
    sale("d1", "sad", "2024-05-01T10:00:00", 1);
    customer("yox", "Yoxdur");
    store->winback_mark_sent("ays", "lapsed");
    store->winback_mark_sent("zau", "bonus");

    const Record r = store->lapsed_customers(30);
    // Largest spending first, then by name without regard to case. The 20.004 of zaur counts as
    // 20.00, so he ties with Aysel and follows her; unrounded, he would come before her.
    EXPECT_EQ(names(r["rows"]), (Texts{"Iki", "Aysel", "zaur", "Bir"}));
    EXPECT_EQ(r["buyers"], 5);
    EXPECT_EQ(r["loyal"], 1);
    EXPECT_EQ(r["risk"], 3);
    EXPECT_EQ(r["lost"], 1);

    const Record& aysel = r["rows"][1];
    EXPECT_EQ(aysel["days_since"], 60);
    EXPECT_EQ(aysel["group"], "risk");
    EXPECT_EQ(aysel["spent"], 20.0);
    EXPECT_EQ(aysel["debt"], 7.5);
    EXPECT_EQ(aysel["visits"], 1);
    EXPECT_EQ(aysel["sent"], "2024-05-10T12:00:00");
    // Çörək wins with 2 + 2 = 4 over 3 of Su. The 10 of Pendir belong to a refunded sale and do
    // not count.
    EXPECT_EQ(aysel["fav"], "Çörək");
    const Record& zaur = r["rows"][2];
    EXPECT_EQ(zaur["days_since"], 61);
    EXPECT_EQ(zaur["group"], "lost");
    EXPECT_EQ(zaur["spent"], 20.0);
    EXPECT_EQ(zaur["sent"], "");     // a bonus reminder is not a win-back message
    EXPECT_EQ(zaur["fav"], "Alma");  // equal quantities: the first name stays

    // The second argument is the least number of visits, and just Iki has two. It narrows the rows
    // and the risk and lost counts, but `buyers` stays at 5. The days may be given as text.
    const Record two = store->lapsed_customers("30", 2);
    EXPECT_EQ(names(two["rows"]), (Texts{"Iki"}));
    EXPECT_EQ(two["risk"], 1);
    EXPECT_EQ(two["lost"], 0);
    EXPECT_EQ(two["buyers"], 5);
    EXPECT_EQ(two["rows"][0]["fav"], "");
}

// The cut-off is 10 April at 12:00:00 sharp. A last sale at that very moment is not lapsed yet,
// while one a microsecond earlier is, and both would look alike if whole dates were compared.
TEST_F(CustomerStats, LapsedCutOffKeepsTheTimeOfDay) {
    customer("c1", "Sərhəddə");
    sale("s1", "c1", "2024-04-10T12:00:00", 5);
    customer("c2", "Keçib");
    sale("s2", "c2", "2024-04-10T11:59:59.999999", 5);
    const Record r = store->lapsed_customers(30);
    EXPECT_EQ(names(r["rows"]), (Texts{"Keçib"}));
    EXPECT_EQ(r["rows"][0]["days_since"], 30);
    EXPECT_EQ(r["loyal"], 1);
    // Days below 1 count as one day.
    EXPECT_EQ(store->lapsed_customers(0)["rows"].size(), 2u);
}

TEST_F(CustomerStats, WinbackResultsCountMarksSinceTheDate) {
    for (const char* id : {"c1", "c2", "c3", "c4"}) customer(id, id);
    // Written directly because winback_mark_sent stamps the current time, and this test needs
    // marks on both sides of the starting date.
    write_meta(store->conn(), "winback_sent",
               json_line({{"c1", "2024-05-02T10:00:00"},
                          {"c2", "2024-04-20T10:00:00"},
                          {"c3", "2024-05-03T10:00:00"}}));
    write_meta(store->conn(), "bonus_remind_sent", json_line({{"c4", "2024-05-05T00:00:00"}}));
    sale("s1", "c1", "2024-05-01T09:00:00", 99);  // before the mark
    sale("s2", "c1", "2024-05-02T10:00:00.5", 10.1);
    sale("s3", "c1", "2024-05-04T10:00:00", 5.2);
    sale("s4", "c1", "2024-05-06T10:00:00", 40, "refunded");
    sale("s5", "c2", "2024-05-06T10:00:00", 40);  // marked before the month
    sale("s6", "c4", "2024-05-06T10:00:00", 7.5);
    // A null `created` leaves the key out altogether, which makes a coupon without a creation
    // date.
    auto coupon = [](const char* kind, const Record& created, const char* used) {
        Record c = {{"cid", "c1"}, {"kind", kind}, {"until", "2024-06-01"}, {"used", used}};
        if (!created.is_null()) c["created"] = created;
        return c;
    };
    // Just GD000001 counts as used: GD000002 was created before 1 May, GD000003 is unused,
    // GD000004 has no creation date and AD000005 is of another kind.
    write_meta(store->conn(), "bday_coupons",
               json_line({{"GD000001", coupon("winback", "2024-05-02", "s2")},
                          {"GD000002", coupon("winback", "2024-04-30", "s3")},
                          {"GD000003", coupon("winback", "2024-05-03", "")},
                          {"GD000004", coupon("winback", nullptr, "s3")},
                          {"AD000005", coupon("discount", "2024-05-03", "s3")}}));

    // c1 and c3 were marked since 1 May, so two were sent. Only c1 bought afterwards, for 10.1 +
    // 5.2 = 15.3; the sale before the mark and the refunded one stay out.
    const Record r = store->winback_stats("2024-05-01");
    EXPECT_EQ(r, (Record{{"lapsed", {{"sent", 2}, {"back", 1}, {"sales", 15.3}}},
                         {"bonus", {{"sent", 1}, {"back", 1}, {"sales", 7.5}}},
                         {"coupons_used", 1}}));
}

TEST_F(CustomerStats, WinbackCouponIsStoredInTheCouponMap) {
    // The result is a pair of code and last day. Thirty days from 10 May is 9 June, and the
    // percentage given as text is stored as the number 15.0.
    const Record made = store->create_winback_coupon("c1", "Aysel", "15", 30);
    const std::string code = text_of(made[0]);
    EXPECT_TRUE(std::regex_match(code, std::regex("GD[0-9]{6}"))) << code;
    EXPECT_EQ(made[1], "2024-06-09");
    const Record stored = json_or(text_of(store->get_meta("bday_coupons")), nullptr)[code];
    EXPECT_EQ(stored, (Record{{"cid", "c1"},
                              {"name", "Aysel"},
                              {"pct", 15.0},
                              {"kind", "winback"},
                              {"created", "2024-05-10"},
                              {"until", "2024-06-09"},
                              {"used", ""}}));
}

// The lapsed list answers for each marked customer what came_back would, in one go.
TEST_F(CustomerStats, LapsedRowsCarryTheirReturnAfterTheMessage) {
    // The first sale of each customer is 70 days old and the later ones are at least 50 days old,
    // so a return after the message still leaves the customer in the 30-day list.
    const struct {
        const char* id;
        const char* mark;        // "" for none
        const char* after;       // a sale after the first one, "" for none
        const char* status;
        std::optional<bool> back;  // none: no `back` on the row
    } cases[] = {
        {"nomark", "", "", "completed", std::nullopt},
        {"quiet", "2024-03-20T10:00:00", "", "completed", false},
        {"refund", "2024-03-20T10:00:00", "2024-03-21T10:00:00", "refunded", false},
        {"later", "2024-03-20T10:00:00", "2024-03-20T10:00:00.000001", "completed", true},
        {"before", "2024-03-20T10:00:00", "2024-03-19T10:00:00", "completed", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        customer(c.id, c.id);
        sale(std::string("f") + std::to_string(n), c.id, "2024-03-01T10:00:00", 10);
        if (*c.after) sale(std::string("a") + std::to_string(n), c.id, c.after, 5, c.status);
        if (*c.mark) {
            // Reads the map, adds one mark and writes it back, so the marks of earlier cases
            // survive.
            Record marks = store->winback_sent_map("lapsed");
            marks[c.id] = c.mark;
            write_meta(store->conn(), "winback_sent", json_line(marks));
        }
        ++n;
    }
    const Record rows = store->lapsed_customers(30)["rows"];
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const Record& row : rows)
        for (const auto& c : cases) {
            if (row["id"] != c.id) continue;
            // Without a mark the key is absent, not false: nobody wrote to this customer, so there
            // is nothing to answer.
            if (!c.back) {
                EXPECT_FALSE(row.contains("back")) << c.id;
                continue;
            }
            EXPECT_EQ(row["back"], *c.back) << c.id;
            // Ties the list to came_back, so that a change to the rule in one of them alone fails
            // here.
            EXPECT_EQ(*c.back, store->came_back(c.id, c.mark).get<bool>()) << c.id;
        }
}

}  // namespace
}  // namespace varokan
