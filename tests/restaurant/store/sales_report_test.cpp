/*
 * Checks the restaurant sales report against a small set of sales whose figures can be added up by
 * hand. SetUp writes the sales, their lines and their restaurant orders straight into the tables,
 * then each test asks for a period and compares headline figures or breakdown rows. The rows are
 * compared by position, so their sorting is tested along with their values. Changing one sale in
 * SetUp shifts the expected numbers in several tests at once.
 */
#include <gtest/gtest.h>

#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// The period includes its start and excludes its end: s7, recorded exactly at DAY, counts in the
// day, and s5, exactly at NEXT_DAY, does not.
constexpr const char* DAY = "2025-02-27T00:00:00";
constexpr const char* NEXT_DAY = "2025-02-28T00:00:00";

// Sales and their lines written as the till and the front office leave them, so that every
// stored value (and every missing one) is the test's choice.
class SalesReport : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        khachapuri = make("Xaçapuri", "dish", "porsiya");
        cola = make("Kola", "goods");
        dolma = make("Dolma", "dish", "porsiya");
        sql("UPDATE products SET category = 'Xəmir işləri' WHERE id = ?", {khachapuri});
        sql("UPDATE products SET category = 'İçki' WHERE id = ?", {cola});
        // An empty category, as opposed to a missing product; the report puts both under "—".
        sql("UPDATE products SET category = '' WHERE id = ?", {dolma});
        store->reload_products();

        // No seller and no order, so this sale lands under "—" for waiters and halls and adds no
        // guests.
        sale("s7", DAY, 5, {{"cash_part", 5}, {"card_part", 0}});
        item("s7", cola, "Kola", 1, 5, 5, 1);
        sale("s1", "2025-02-27T09:41:00", 23,
             {{"discount", 1}, {"seller", "Aysel"}, {"cash_part", 23}, {"card_part", 0}});
        order("s1", 3, 2, "Zal 1");
        // The net of 11 is below 2 × 6 = 12 because the sale's discount of 1 is already taken off
        // it. The cost is per unit, so this line costs 2 × 2.5 = 5.
        item("s1", khachapuri, "Xaçapuri", 2, 6, 11, 2.5);
        item("s1", cola, "Kola", 3, 3, 9, 1);
        sale("s2", "2025-02-27T12:15:00", 10,
             {{"seller", "Rauf"}, {"cash_part", 0}, {"card_part", 10}});
        order("s2", 2, 0, "Teras");
        // No stored net: the report has to count 1 × 6 = 6 for this line.
        item("s2", khachapuri, "Xaçapuri", 1, 6, nullptr, 2.5);
        item("s2", nullptr, "Çörək", 2, 0.5, nullptr, nullptr);
        // Neither cash nor card part is given, so the day's cash 28 and card 10 add up to 38 and
        // not to the total of 42.
        sale("s3", "2025-02-27T12:50:00", 4, {});
        item("s3", nullptr, "Çörək", 1, 0.5, 0.5, nullptr);
        item("s3", dolma, "Dolma", 1, 3.5, 3.5, nullptr);
        // Refunded in full the next morning: out of the day, into the next day's refunds.
        sale("s4", "2025-02-27T14:00:00", 50,
             {{"status", "refunded"}, {"refunded_at", "2025-02-28T10:00:00"}});
        item("s4", khachapuri, "Xaçapuri", 5, 10, 50, 2.5);
        // Recorded exactly at the end: the next day's.
        sale("s5", NEXT_DAY, 7, {});
        item("s5", cola, "Kola", 1, 7, 7, 1);
        // Sold the day before, refunded on the day.
        sale("s6", "2025-02-26T20:00:00", 12,
             {{"status", "refunded"}, {"refunded_at", "2025-02-27T11:00:00"}});
    }

    // Fields in `more` are added to the row or replace those set here. The discount starts as
    // null, so the report also has to cope with sales that have none.
    void sale(const std::string& id, const std::string& at, double total, const Record& more) {
        Record row = {{"id", id}, {"created_at", at}, {"total", total}, {"discount", nullptr}};
        for (const auto& [k, v] : more.items()) row[k] = v;
        insert_row(*store, "sales", row);
    }
    // pid, net and cost are Records so that a test can pass nullptr and store a missing value,
    // which differs from a stored 0.
    void item(const std::string& sale_id, const Record& pid, const std::string& name, double qty,
              double price, const Record& net, const Record& cost) {
        insert_row(*store, "sale_items",
                   {{"sale_id", sale_id},
                    {"product_id", pid},
                    {"name", name},
                    {"price", price},
                    {"quantity", qty},
                    {"net", net},
                    {"cost", cost}});
    }
    // Each order opens at DAY whatever the time of its sale. As s1 is still expected under 09:00,
    // the hours must come from the sale and not from the order.
    void order(const std::string& sale_id, int guests, double service, const std::string& hall) {
        insert_row(*store, "rs_orders",
                   {{"id", "o-" + sale_id},
                    {"opened_at", DAY},
                    {"status", "paid"},
                    {"guests", guests},
                    {"service", service},
                    {"hall_name", hall},
                    {"sale_id", sale_id}});
    }
    Record report(const std::string& start = DAY, const std::string& end = NEXT_DAY) {
        return rs().rs_report_sales(start, end);
    }

    // Ids of the products made in SetUp, by which sale lines and later catalogue changes refer to
    // them.
    std::string khachapuri, cola, dolma;
};

// name, then for each field the expected value; fc < 0 stands for "no value".
struct Row {
    const char* name;
    // net is the takings, profit is net less cost, and fc is cost as a percentage of net, to one
    // decimal: 7.5 of 17 gives 44.1.
    double qty, net, cost, profit, fc;
};

void expect_rows(const Record& got, const std::vector<Row>& expected) {
    // A failed ASSERT leaves this helper before got[i] could run past the end, but the calling
    // test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(got[i]["name"], e.name);
        EXPECT_DOUBLE_EQ(got[i]["qty"].get<double>(), e.qty);
        EXPECT_DOUBLE_EQ(got[i]["net"].get<double>(), e.net);
        EXPECT_DOUBLE_EQ(got[i]["cost"].get<double>(), e.cost);
        EXPECT_DOUBLE_EQ(got[i]["profit"].get<double>(), e.profit);
        // No real fc here is negative, so -1 is free to mean null. Reading a number out of a null
        // value would throw, hence the separate branch.
        if (e.fc < 0)
            EXPECT_TRUE(got[i]["fc"].is_null());
        else
            EXPECT_DOUBLE_EQ(got[i]["fc"].get<double>(), e.fc);
    }
}

// One row of the waiter, hall or hour breakdown, where avg is total divided by orders.
struct GroupRow {
    const char* name;
    int64_t orders, guests;
    double total, avg;
};

void expect_groups(const Record& got, const std::vector<GroupRow>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const GroupRow& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(got[i]["name"], e.name);
        EXPECT_EQ(got[i]["orders"], e.orders);
        EXPECT_EQ(got[i]["guests"], e.guests);
        EXPECT_DOUBLE_EQ(got[i]["total"].get<double>(), e.total);
        EXPECT_DOUBLE_EQ(got[i]["avg"].get<double>(), e.avg);
    }
}

TEST_F(SalesReport, HeadlineFiguresOfTheDay) {
    const Record r = report();
    // The total is 5 + 23 + 10 + 4 = 42 over four sales, which gives the average of 10.5. The cost
    // is 11.5 against a net of 36, so fc is 31.94, rounded to 31.9. Refunded sales stay out of
    // these figures; s6, refunded on this day, appears only in the two refund fields.
    const Record expected = {{"total", 42.0},     {"net", 36.0},         {"cost", 11.5},
                             {"profit", 24.5},    {"fc", 31.9},          {"orders", 4},
                             {"guests", 5},       {"avg", 10.5},         {"discount", 1.0},
                             {"service", 2.0},    {"cash", 28.0},        {"card", 10.0},
                             {"refund_count", 1}, {"refund_total", 12.0}};
    // Everything is compared as a double, so whole counts such as orders pass through the same
    // check as money.
    for (const auto& [key, value] : expected.items()) {
        SCOPED_TRACE(key);
        EXPECT_DOUBLE_EQ(r[key].get<double>(), value.get<double>());
    }
    Texts keys;
    for (const auto& [key, value] : r.items()) keys.push_back(key);
    // Compared as a list, so this fixes the order of the fields as well as their names.
    EXPECT_EQ(keys, (Texts{"total", "net", "cost", "profit", "fc", "orders", "guests", "avg",
                           "discount", "service", "cash", "card", "refund_count", "refund_total",
                           "dishes", "categories", "waiters", "halls", "hours"}));
}

TEST_F(SalesReport, BreakdownsOfTheDay) {
    const Record r = report();
    // A line stored without a net counts price × quantity; lines without a product share
    // a row by name; a product without a category falls under "—".
    expect_rows(r["dishes"], {{"Xaçapuri", 3, 17, 7.5, 9.5, 44.1},
                              {"Kola", 4, 14, 4, 10, 28.6},
                              {"Dolma", 1, 3.5, 0, 3.5, -1},
                              {"Çörək", 3, 1.5, 0, 1.5, -1}});
    EXPECT_EQ(r["dishes"][0]["category"], "Xəmir işləri");
    EXPECT_EQ(r["dishes"][2]["category"], "—");
    EXPECT_EQ(r["dishes"][3]["category"], "—");
    // The last row joins Dolma, whose category is empty, with the lines that have no product:
    // quantity 1 + 3 = 4 and net 3.5 + 1.5 = 5. With no cost recorded, the cost is 0 and fc has no
    // value.
    expect_rows(r["categories"], {{"Xəmir işləri", 3, 17, 7.5, 9.5, 44.1},
                                  {"İçki", 4, 14, 4, 10, 28.6},
                                  {"—", 4, 5, 0, 5, -1}});
    EXPECT_FALSE(r["categories"][0].contains("category"));
    // The "—" row is s7 and s3 together: 5 + 4 = 9 over two sales, an average of 4.5. Rows run
    // from the highest total down.
    expect_groups(r["waiters"],
                  {{"Aysel", 1, 3, 23, 23}, {"Rauf", 1, 2, 10, 10}, {"—", 2, 0, 9, 4.5}});
    expect_groups(r["halls"],
                  {{"Zal 1", 1, 3, 23, 23}, {"Teras", 1, 2, 10, 10}, {"—", 2, 0, 9, 4.5}});
    // Hours run by the clock and not by total, and hours without sales are left out. 12:00 holds
    // s2 and s3, so 10 + 4 = 14, with guests from s2 alone.
    expect_groups(r["hours"],
                  {{"00:00", 1, 0, 5, 5}, {"09:00", 1, 3, 23, 23}, {"12:00", 2, 2, 14, 7}});
}

TEST_F(SalesReport, PeriodsAndRefunds) {
    const Record next = report(NEXT_DAY, "2025-03-01T00:00:00");
    EXPECT_DOUBLE_EQ(next["total"].get<double>(), 7);
    EXPECT_EQ(next["orders"], 1);
    // A refund belongs to the day it was made: s4 was sold on the 27th, but its 50 is counted
    // here.
    EXPECT_EQ(next["refund_count"], 1);
    EXPECT_DOUBLE_EQ(next["refund_total"].get<double>(), 50);

    const Record empty = report("2025-01-01T00:00:00", "2025-01-02T00:00:00");
    for (const char* key : {"total", "net", "cost", "profit", "discount", "service", "cash", "card",
                            "refund_total", "orders", "guests", "avg", "refund_count"}) {
        SCOPED_TRACE(key);
        EXPECT_DOUBLE_EQ(empty[key].get<double>(), 0);
    }
    // With no takings there is nothing to divide by, so fc is null while the average is 0.
    EXPECT_TRUE(empty["fc"].is_null());
    for (const char* list : {"dishes", "categories", "waiters", "halls", "hours"})
        EXPECT_TRUE(empty[list].empty()) << list;
}

TEST_F(SalesReport, DishRowsFollowTheCatalogueOfNow) {
    // Renamed and moved after the sale: reported as it is now.
    sql("UPDATE products SET name = 'Coca-Cola', category = 'Sərinləşdirici' WHERE id = ?", {cola});
    // Deleted: the line's own name, under "—".
    sql("DELETE FROM products WHERE id = ?", {khachapuri});
    // A second product of the same name keeps a row of its own; a line given away in full
    // (net 0) adds nothing to the takings.
    const std::string other = make("Dolma", "dish", "porsiya");
    // The net of 0 is a stored value and must not be replaced by price × quantity, which would add
    // 3.5.
    sale("s8", "2025-02-27T21:00:00", 0, {});
    item("s8", other, "Dolma", 1, 3.5, 0, 1);
    const Record r = report();
    // Rows are grouped by product id, so the two Dolmas stay apart. The new one has cost 1 and net
    // 0, hence a profit of -1 and no fc.
    expect_rows(r["dishes"], {{"Xaçapuri", 3, 17, 7.5, 9.5, 44.1},
                              {"Coca-Cola", 4, 14, 4, 10, 28.6},
                              {"Dolma", 1, 3.5, 0, 3.5, -1},
                              {"Çörək", 3, 1.5, 0, 1.5, -1},
                              {"Dolma", 1, 0, 1, -1, -1}});
    EXPECT_EQ(r["dishes"][0]["category"], "—");
    EXPECT_EQ(r["dishes"][1]["category"], "Sərinləşdirici");
    EXPECT_DOUBLE_EQ(r["net"].get<double>(), 36);
    // The free portion still costs something: 11.5 + 1 = 12.5, while the net above stays at 36.
    EXPECT_DOUBLE_EQ(r["cost"].get<double>(), 12.5);
}

}  // namespace
