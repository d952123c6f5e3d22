// The dashboard's revenue chart by hours and by days (its labels, the hours it spans, refunds
// left out), and its newer cards: stock counts, debts on both sides, the safe, open shifts,
// and a debtor list or a safe that cannot be read.
#include <gtest/gtest.h>

#include "tests/store/report_shop.h"

namespace varokan::testing {
namespace {

// Joins the points as "label=value " so that a whole chart compares as one string. The space
// follows the last point too, so expected texts end in a space and a chart without points gives an
// empty text.
std::string chart_text(const Records& points) {
    std::string out;
    for (const Record& p : points) out += text_of(p[0]) + "=" + text_of(p[1]) + " ";
    return out;
}

class DashChartTest : public ReportShopTest {
  protected:
    void at(int day, int hour, int minute) { set_fake_now(local_time(2026, 3, day, hour, minute, 0)); }
};

// The hours run from 9, or from the first sale's hour when that is earlier, up to the current
// hour, and hours without sales are filled with 0.0. At 14:20 with a first sale at 08:10 that is 8
// to 14, where 10:05 and 10:40 add up to 7.5 + 2.5 = 10.0. A late first sale does not shorten the
// chart: with one sale at 22:05 it still starts at 9.
TEST_F(DashChartTest, TodayByHours) {
    struct Case {
        int hour, minute;
        std::vector<std::pair<const char*, double>> sales;
        const char* want;
    } cases[] = {
        {14, 20, {{"08:10", 5}, {"10:05", 7.5}, {"10:40", 2.5}},
         "08=5.0 09=0.0 10=10.0 11=0.0 12=0.0 13=0.0 14=0.0 "},
        {7, 40, {}, ""},  // before 09:00 with no sale yet
        {7, 40, {{"07:05", 3}}, "07=3.0 "},
        {23, 10, {{"22:05", 1}}, "09=0.0 10=0.0 11=0.0 12=0.0 13=0.0 14=0.0 15=0.0 16=0.0 17=0.0 18=0.0 19=0.0 "
                                 "20=0.0 21=0.0 22=1.0 23=0.0 "},
    };
    // Runs on through all the cases, so no sale id is used twice although the table is emptied
    // between them.
    int k = 0;
    for (const Case& c : cases) {
        sql("DELETE FROM sales");
        at(18, c.hour, c.minute);
        for (const auto& [time, total] : c.sales) sold("h" + std::to_string(k++), std::string("2026-03-18T") + time + ":00", total);
        EXPECT_EQ(chart_text(store->dash_chart("day")), c.want) << c.hour << ":" << c.minute;
    }
    // The clock still stands at 23:10 and the last case's 22:05 sale is still in the table, so
    // that case's text is expected again. Were the refunded sale counted, 40 would show at hour
    // 12.
    sold("same", "2026-03-18T12:00:00", 40);
    refund("same", "2026-03-18T12:30:00");
    EXPECT_EQ(chart_text(store->dash_chart("day")), cases[3].want) << "sold and refunded today: in no hour";
}

// The week is the seven days ending today, 12 to 18 March, so its labels start at Thursday and the
// last one is "Bu gün" in place of a weekday. Sums are rounded: 2.004 shows as 2.0. Today is 3 +
// 1.5 = 4.5; taking off the refund of 40 would make it -35.5.
TEST_F(DashChartTest, DaysWithTheirLabels) {
    at(18, 12, 0);  // a Wednesday
    sold("a", "2026-03-11T10:00:00", 1);  // seven days back: outside the week
    sold("b", "2026-03-13T10:00:00", 2.004);
    sold("c", "2026-03-18T09:00:00", 3);
    sold("d", "2026-03-18T10:00:00", 1.5);
    sold("r", "2026-03-15T10:00:00", 40);
    refund("r", "2026-03-18T11:00:00");  // gone from its day, not taken off today
    const char* week = "C.a=0.0 Cüm=2.0 Şən=0.0 Baz=0.0 B.e=0.0 Ç.a=0.0 Bu gün=4.5 ";
    // Number or text, a known name or an empty one: each of these periods gives the same week.
    for (const Record& period : {Record("7"), Record("week"), Record("14"), Record(""), Record(7)})
        EXPECT_EQ(chart_text(store->dash_chart(period)), week) << period;

    // Thirty days ending 18 March start on 17 February: 12 days of February, then 18 of March.
    // Index 22 is therefore 11 March, the sale that the week leaves out. Labels here are day and
    // month, except today's.
    const Records month = store->dash_chart("30");
    ASSERT_EQ(month.size(), 30u);
    EXPECT_EQ(month.front(), Record::array({"17.02", 0.0}));
    EXPECT_EQ(month[22], Record::array({"11.03", 1.0}));
    EXPECT_EQ(month.back(), Record::array({"Bu gün", 4.5}));
}

class DashExtraTest : public ReportShopTest {
  protected:
    void SetUp() override {
        ReportShopTest::SetUp();
        set_fake_now(local_time(2026, 3, 20, 18, 0, 0));
    }
    std::string goods(const std::string& name, double stock, double min_stock, bool archived = false) {
        return add_product_with(*store, product(name, 1.0),
                                {{"stock", stock}, {"min_stock", min_stock}, {"archived", archived ? 1 : 0}});
    }
    // The debt comes from one sale made wholly on credit, so no cash part offsets it; a debt of 0
    // adds no sale. The limit is a Record because null (no limit) and 0 (no credit at all) must
    // stay different.
    void customer(const std::string& id, double debt, const Record& limit) {
        insert_row(*store, "customers", {{"id", id}, {"name", "Alıcı " + id}, {"created_at", "2026-03-01T09:00:00"}, {"credit_limit", limit}});
        if (debt != 0)
            sold("c" + id, "2026-03-01T10:00:00", debt, {}, {{"customer_id", id}, {"credit_part", debt}, {"cash_part", 0}});
    }
};

// The expected low_stock is taken from the answer itself, so its value is not tested here; the
// other figures must be zero or empty lists.
TEST_F(DashExtraTest, AFreshShop) {
    const Record before = store->dashboard_extra(8);
    EXPECT_EQ(before, (Record{{"top_rev", Record::array()}, {"top_qty", Record::array()}, {"out_of_stock", 0},
                              {"low_stock", before["low_stock"]}, {"sup_debt", 0.0}, {"cust_debt", 0.0},
                              {"debtors", 0}, {"over_limit", 0}, {"safe", 0.0}, {"z_not_in_safe", 0},
                              {"open_shifts", Record::array()}}));
}

TEST_F(DashExtraTest, StockCountsDebtsAndOpenShifts) {
    // Goods that are low before the test adds its own are counted first, and the later check is on
    // the difference.
    const int64_t low_before = store->dashboard_extra(8)["low_stock"].get<int64_t>();
    const std::string used0 = goods("Satılan sıfır", 0, 0);
    goods("Heç yerdə olmayan", 0, 0);  // stock 0 never named by a line: not out of stock
    const std::string archived = goods("Arxivdə", -1, 0, true);  // used, but not active
    const std::string at_min = goods("İki", 2, 2), above = goods("İki yarım", 2.5, 2);
    goods("Sıfır minimum", 1, 0);
    // The sale makes these goods used and leaves their stock as set above: "İki" sells 2 and still
    // counts as 2 in stock. Its amount of 2.0 is also the largest of the four lines, which puts it
    // first by revenue.
    sold("t1", "2026-03-20T09:00:00", 3, {{used0, "Satılan sıfır", 1, 1, Record(1.0), Record()},
                                          {at_min, "İki", 1, 2, Record(2.0), Record()},
                                          {above, "İki yarım", 0.1, 1, Record(0.1), Record()},
                                          {archived, "Arxivdə", 0.1, 1, Record(0.1), Record()}});
    store->reload_products();

    // One supplier is owed 80 and the other was paid 50 with no debt behind it. The debts are
    // added up without the overpaid one, giving 80 and not 80 - 50 = 30.
    const std::string owed = text_of(store->add_supplier("Alfa", "", "", "")[0]);
    const std::string overpaid = text_of(store->add_supplier("Bravo", "", "", "")[0]);
    store->add_supplier_opening_debt(owed, 80, "", "", "");
    store->add_supplier_payment(overpaid, 50, "Nəğd", "", "", "", nullptr, nullptr, false);

    customer("k1", 10, 0);          // a limit of 0 is a limit: over it
    customer("k2", 100, 100);       // at the limit: not over
    customer("k3", 100.01, 100);    // over
    customer("k4", 0.01, nullptr);  // counted; no limit, never over
    customer("k5", 0, 50);          // settled: not a debtor

    // Five shifts more than the card lists, opened a minute apart from 08:00 to 08:24. The padded
    // minute keeps the times in order when compared as text.
    for (int k = 0; k < 25; ++k)
        sql("INSERT INTO shifts(id, username, full_name, opened_at, status) VALUES (?, ?, ?, ?, 'open')",
            {"s" + std::to_string(k), "k" + std::to_string(k), "Kassir " + std::to_string(k),
             "2026-03-20T08:" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ":00"});

    set_fake_now(local_time(2026, 3, 20, 18, 5, 0));  // past the store's minute of used ids
    const Record x = store->dashboard_extra(1);
    EXPECT_EQ(x["top_rev"].size(), 1u);
    EXPECT_EQ(x["top_rev"][0]["name"], "İki");
    EXPECT_EQ(x["out_of_stock"], 1);
    EXPECT_EQ(x["low_stock"], low_before + 1) << "2 of a minimum 2; not 2.5, not a minimum of 0";
    EXPECT_EQ(x["sup_debt"], 80.0) << "an overpaid supplier does not lower it";
    // 10 + 100 + 100.01 + 0.01, from k1 to k4. Only k1 (10 against 0) and k3 (100.01 against 100)
    // are over their limits.
    EXPECT_EQ(x["cust_debt"], 210.02);
    EXPECT_EQ(x["debtors"], 4);
    EXPECT_EQ(x["over_limit"], 2);
    // Of the 25 open shifts only 20 are returned, so the list's size is not the number of open
    // shifts.
    ASSERT_EQ(x["open_shifts"].size(), 20u);
    EXPECT_EQ(x["open_shifts"][0], (Record{{"full_name", "Kassir 24"}, {"opened_at", "2026-03-20T08:24:00"},
                                           {"expected_cash", 0.0}}))
        << "the newest opened first";
    EXPECT_EQ(store->dashboard_extra(0)["top_qty"], Record::array());
}

// A list or a balance that cannot be read is unread (null), not zero; the rest is filled.
TEST_F(DashExtraTest, AnUnreadDebtorListOrSafe) {
    customer("k1", 10, nullptr);
    const std::string sid = text_of(store->add_supplier("Alfa", "", "", "")[0]);
    store->add_supplier_opening_debt(sid, 80, "", "", "");
    // Renaming the table makes reading the customers' debts fail. The three customer figures turn
    // null together, while the suppliers' debt and the safe are still read.
    sql("ALTER TABLE customer_payments RENAME TO customer_payments_gone");
    Record x = store->dashboard_extra(8);
    EXPECT_TRUE(x["cust_debt"].is_null() && x["debtors"].is_null() && x["over_limit"].is_null()) << x.dump();
    EXPECT_EQ(x["sup_debt"], 80.0);
    EXPECT_EQ(x["safe"], 0.0);
    EXPECT_EQ(x["z_not_in_safe"], 0);

    // The first table is put back before the second is taken away. The customer figures then have
    // values again, which shows that an unread figure does not stick, and the safe's two figures
    // go null together.
    sql("ALTER TABLE customer_payments_gone RENAME TO customer_payments");
    sql("ALTER TABLE safe_moves RENAME TO safe_moves_gone");
    x = store->dashboard_extra(8);
    EXPECT_TRUE(x["safe"].is_null() && x["z_not_in_safe"].is_null()) << x.dump();
    EXPECT_EQ(x["cust_debt"], 10.0);
    EXPECT_EQ(x["debtors"], 1);
}

}  // namespace
}  // namespace varokan::testing
