// The owner's cabinet summary of the retail shop: its days, the stock state and the
// customers' debts; figures only, never a phone number.
#include <gtest/gtest.h>

#include "store/cabinet.h"
#include "store/clock.h"
#include "store/dispatch.h"
#include "store/editions.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

// Runs each test at a fixed moment, the first of March 2025 at 12:30:15, so that today, yesterday
// across a month end and the time of making can be compared with literal texts.
class CabinetSummary : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Set before the store opens, so that whatever opening does with the time already sees the
        // fixed clock.
        set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
        open("market");
    }
    void TearDown() override {
        // The fake clock outlives the fixture, so it must be cleared or later tests would go on
        // running in 2025.
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    // A customer with a credit sale of `owed` made at `at` (none when `at` is empty).
    void debtor(const std::string& id, const std::string& name, double owed, const std::string& at,
                const Record& limit = nullptr, int active = 1) {
        // Every customer gets the same phone, which lets one search for its digits prove that no
        // number leaks into the summary.
        sql("INSERT INTO customers(id, name, phone, created_at, active, credit_limit) "
            "VALUES (?, ?, '+994501112233', '2025-01-01T10:00:00', ?, ?)",
            {id, name, active, limit});
        // The whole total is on credit, so the debt equals the sale until a payment is added. The
        // sale's id comes from the customer's, which allows one such sale per customer.
        if (!at.empty())
            sql("INSERT INTO sales(id, created_at, total, credit_part, customer_id) "
                "VALUES (?, ?, ?, ?, ?)",
                {"s" + id, at, owed, owed, id});
    }
};

TEST_F(CabinetSummary, DaysRunFromTheOldestToToday) {
    // The cases cross a month end, a leap day and a new year, at the first and last second of a
    // day too. Asking for 0 days is allowed and gives an empty list.
    struct Case {
        TimePoint now;
        int64_t days;
        Texts expected;
    } cases[] = {
        {local_time(2025, 3, 1, 12), 2, {"2025-02-28", "2025-03-01"}},
        {local_time(2024, 3, 1, 0), 3, {"2024-02-28", "2024-02-29", "2024-03-01"}},
        {local_time(2025, 1, 1, 23, 59, 59), 2, {"2024-12-31", "2025-01-01"}},
        {local_time(2025, 3, 1, 12), 1, {"2025-03-01"}},
        {local_time(2025, 3, 1, 12), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iso_seconds(c.now));
        // Replaces the fixture's moment for this case; both the day texts and the summary below
        // must follow it.
        set_fake_now(c.now);
        EXPECT_EQ(cabinet_day_texts(c.days), c.expected);
        const Record days = store->cabinet_payload(c.days)["days"];
        ASSERT_EQ(days.size(), c.expected.size());
        for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(days[i]["day"], c.expected[i]);
    }
    // One below the range, one above it, and a number whose low 32 bits are all zero: narrowed to
    // 32 bits it would pass as the accepted count 0.
    for (int64_t bad : {int64_t{-1}, int64_t{CABINET_MAX_DAYS + 1}, int64_t{1} << 40})
        EXPECT_THROW(store->cabinet_payload(bad), ValidationError) << bad;
}

TEST_F(CabinetSummary, TheSummaryNamesTheShopAndWhenItWasMade) {
    const Record bare = store->cabinet_payload(CABINET_DAYS);
    std::vector<std::string> keys;
    for (const auto& [key, value] : bare.items()) keys.push_back(key);
    // The keys are compared as a list, so their order is part of what is checked, not only their
    // presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"v", "app_version", "mode", "shop", "generated",
                                              "days", "stock", "debts"}));
    EXPECT_EQ(bare["v"], 1);
    EXPECT_EQ(bare["app_version"], app_version("market"));
    EXPECT_EQ(bare["mode"], "market");
    // A shop that has not stored a name yet gives an empty text, not null.
    EXPECT_EQ(bare["shop"], "");
    EXPECT_EQ(bare["generated"], "2025-03-01T12:30:15");
    EXPECT_EQ(bare["days"].size(), 2u);
    store->set_meta("business_name", "Bərəkət");
    EXPECT_EQ(store->cabinet_payload()["shop"], "Bərəkət");
}

TEST_F(CabinetSummary, StockIsValuedAtCostAndAtPriceOverTheShelf) {
    const std::string a = store->add_product(product("Çörək", 0.7));
    const std::string b = store->add_product(product("Su", 0.6));
    const std::string c = store->add_product(product("Köhnə", 9));
    // The first product sits exactly at its minimum, which already counts as low. The second is
    // below zero, so it counts as both out and negative.
    sql("UPDATE products SET stock = 10, cost = 0.5, min_stock = 10 WHERE id = ?", {a});
    sql("UPDATE products SET stock = -3, cost = 0.4 WHERE id = ?", {b});
    sql("UPDATE products SET stock = 5, cost = 1 WHERE id = ?", {c});
    // The updates above went straight to the table, so the store has to read its products again
    // before the summary can see the new figures.
    store->reload_products();
    store->archive_products(Record::array({c}));
    // Only stock above zero is valued: 10 × 0.5 = 5 at cost and 10 × 0.7 = 7 at price. Counting
    // the -3 would lower the cost to 3.8. The archived product is in none of the figures.
    EXPECT_EQ(store->cabinet_payload(1)["stock"], Record({{"products", 2},
                                                          {"value_cost", 5.0},
                                                          {"value_price", 7.0},
                                                          {"low", 1},
                                                          {"out", 1},
                                                          {"negative", 1}}));
}

// The stock block reads only what the products hold: missing numbers count 0.
TEST(CabinetStock, MissingFieldsCountZero) {
    // Numbers stored as text are read as numbers: 2 × 1.5 + 4 × 1 = 7 at price, while the null
    // cost adds nothing to 4 × 0.25 = 1. The empty product has no stock and so counts as out; the
    // second has no minimum and is not low.
    const Records shelf = {Record::object(),
                           {{"stock", "2"}, {"cost", nullptr}, {"price", "1.5"}},
                           {{"stock", 4}, {"min_stock", "4"}, {"cost", 0.25}, {"price", 1}}};
    EXPECT_EQ(cabinet_stock(shelf), Record({{"products", 3},
                                            {"value_cost", 1.0},
                                            {"value_price", 7.0},
                                            {"low", 1},
                                            {"out", 1},
                                            {"negative", 0}}));
    EXPECT_EQ(cabinet_stock({})["products"], 0);
}

TEST_F(CabinetSummary, CustomersInDebtComeLargestFirstWithoutTheirPhones) {
    debtor("c1", "Əli", 12.5, "2025-02-10T09:00:00", 50);
    debtor("c2", "Nigar", 40, "2025-02-27T18:00:00");
    debtor("c3", "Toğrul", 0.004, "2025-02-01T10:00:00");  // dust: not in debt
    debtor("c4", "Köçmüş", 99, "2025-02-01T10:00:00", nullptr, 0);
    debtor("c5", "Borcsuz", 0, "");
    // Lowers the first debt to 12.5 - 2.5 = 10. The payment is a day later than the sale, yet the
    // expected last day stays the tenth, since it is the day of the purchase.
    sql("INSERT INTO customer_payments(id, customer_id, created_at, amount) "
        "VALUES ('p1', 'c1', '2025-02-11T09:00:00', 2.5)");
    const Record debts = store->cabinet_payload(1)["debts"];
    // A customer without a credit limit carries null, which stays distinct from a limit of 0. The
    // total is 40 + 10, without the dust and without the inactive customer's 99.
    const Record expected = {
        {"customers",
         {{{"name", "Nigar"}, {"debt", 40.0}, {"limit", nullptr}, {"last", "2025-02-27"}},
          {{"name", "Əli"}, {"debt", 10.0}, {"limit", 50.0}, {"last", "2025-02-10"}}}},
        {"customers_total", 50.0},
        {"customers_count", 2},
        {"suppliers", Record::array()},
        {"suppliers_total", 0.0}};
    EXPECT_EQ(debts, expected);
    // The whole text is searched, so a phone under any key would be found.
    EXPECT_EQ(store->cabinet_payload(1).dump().find("994"), std::string::npos);
}

// The summary holds the customers' debts, and the panel's reply sets the address the login
// panel opens: from another computer only an administrator's session may call them.
TEST_F(CabinetSummary, OnlyAnAdministratorsClientMayAskForTheSummaryOrHandInAReply) {
    const Record reply = {{"latest", {{"version", "99.0"}, {"url", "https://varokan.az"}}}};
    struct Case {
        const char* name;
        // Arguments go as an array in the order of the operation's parameters.
        Record args;
    } cases[] = {{"cabinet_payload", Record::array({1})},
                 {"panel_apply_response", Record::array({reply})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(call_operation(*store, Caller{"kassir1", false}, c.name, c.args, nullptr),
                     PermissionError);
        // A caller with no user at all must be refused just like a signed-in cashier.
        EXPECT_THROW(call_operation(*store, Caller{}, c.name, c.args, nullptr), PermissionError);
    }
    EXPECT_TRUE(store->update_available().is_null());  // the refused reply left nothing
    // Null arguments leave the number of days to its default, which the size below confirms.
    const Record summary =
        call_operation(*store, Caller{"admin1", true}, "cabinet_payload", nullptr, nullptr);
    EXPECT_EQ(summary["days"].size(), static_cast<size_t>(CABINET_DAYS));
    // The same reply that was refused above is now accepted, so the refusals came from the caller
    // and not from the content.
    call_operation(*store, Caller{"admin1", true}, "panel_apply_response", cases[1].args, nullptr);
    EXPECT_EQ(store->update_available()["version"], "99.0");
}

// The shop's debts to suppliers: what it owes, largest first; overpaid ones left out,
// inactive ones it still owes kept.
TEST_F(CabinetSummary, SuppliersTheShopOwesComeLargestFirst) {
    const std::string alfa = text_of(store->add_supplier("Alfa", "", "", "")[0]);
    const std::string bravo = text_of(store->add_supplier("Bravo", "", "", "")[0]);
    const std::string ceyran = text_of(store->add_supplier("Ceyran", "", "", "")[0]);
    store->add_supplier_opening_debt(alfa, 30.5, "", "", "");
    store->add_supplier_opening_debt(ceyran, 80, "", "", "");
    // Bravo is paid without owing anything, so its balance goes below zero.
    store->add_supplier_payment(bravo, 50, "Nəğd", "", "", "", nullptr, nullptr, false);
    // Inactive customers drop out of the debts, but an inactive supplier stays, because the shop
    // still has to pay it.
    sql("UPDATE suppliers SET active = 0 WHERE id = ?", {ceyran});
    const Record debts = store->cabinet_payload(1)["debts"];
    EXPECT_EQ(debts["suppliers"], Record::parse(R"([{"name":"Ceyran","debt":80.0},{"name":"Alfa","debt":30.5}])"));
    // The sum is 80 + 30.5. Bravo's overpaid 50 must not be set off against it, which would give
    // 60.5.
    EXPECT_EQ(debts["suppliers_total"], 110.5);
}

// Each day carries the reports store's figures of that day only.
TEST_F(CabinetSummary, DaysCarryTheirOwnReportFigures) {
    // One sale falls on the day before and two on the day itself, so a figure taken from the wrong
    // day or from both shows at once.
    sql("INSERT INTO sales(id, created_at, total, cash_part, status) VALUES "
        "('y1', '2025-02-28T10:15:00', 7, 7, 'completed'), "
        "('t1', '2025-03-01T09:05:00', 3, 3, 'completed'), "
        "('t2', '2025-03-01T11:40:00', 4.5, 4.5, 'completed')");
    const Record days = store->cabinet_payload(2)["days"];
    ASSERT_EQ(days.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : days[1].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"day", "summary", "products", "categories",
                                              "cashiers", "hourly"}));
    std::vector<std::string> summary_keys;
    for (const auto& [key, value] : days[1]["summary"].items()) summary_keys.push_back(key);
    EXPECT_EQ(summary_keys, (std::vector<std::string>{"sales_count", "items_sold", "revenue",
                                                      "cost", "profit", "discount", "cash",
                                                      "card", "refund_count", "refund_total"}));
    EXPECT_EQ(days[0]["summary"]["sales_count"], 1);
    EXPECT_EQ(days[1]["summary"]["sales_count"], 2);
    EXPECT_DOUBLE_EQ(number_of(days[1]["summary"]["revenue"]), 7.5);
    // The day is asked for from its midnight to the next one, the same span the summary has to use
    // for its hours.
    const Record start = "2025-03-01T00:00:00", end = "2025-03-02T00:00:00";
    EXPECT_EQ(days[1]["hourly"], Record(store->report_hourly(start, end)));
    // Nothing was sold at ten, but the hour between the first and the last sale still gets its
    // row.
    EXPECT_EQ(days[1]["hourly"].size(), 3u);  // hours 9 to 11
}

// The day's top products: the revenue leaders, then the quantity leaders not among them,
// each name once.
TEST(CabinetTop, RevenueLeadersThenQuantityLeaders) {
    auto row = [](const char* name, double qty, double revenue) {
        return Record{{"name", name}, {"category", "—"}, {"qty", qty}, {"revenue", revenue},
                      {"profit", 1.0}, {"cost", 9.0}};
    };
    // Rows come ordered by revenue, and the name A appears twice: once as the revenue leader and
    // once with the largest quantity.
    const Records rows = {row("A", 1, 50), row("B", 9, 40), row("C", 20, 30), row("A", 30, 20),
                          row("D", 5, 10)};
    // With a limit of 2 the revenue leaders are A and B, and the quantity leaders are A with 30
    // and C with 20. A is already there, so only C is added; the search does not go on to D to
    // fill the gap.
    const Record top = cabinet_top(rows, 2);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]["name"], "A");
    EXPECT_EQ(top[1]["name"], "B");
    EXPECT_EQ(top[2]["name"], "C");  // the second "A" (30) is a name already taken
    EXPECT_FALSE(top[0].contains("cost"));
    Records thirty;
    // Quantity rises as revenue falls. A default limit of 15 would also return thirty rows, but
    // the quantity half would end with P15, so P29 in the last place shows that the revenue order
    // covers them.
    for (int i = 0; i < 30; ++i) thirty.push_back(row(("P" + std::to_string(i)).c_str(), i, 100 - i));
    const Record all = cabinet_top(thirty);
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all[29]["name"], "P29");
}

// Two hundred customers are named, while the count and the total cover every one in debt.
TEST_F(CabinetSummary, TwoHundredDebtorsAreNamedAndAllAreCounted) {
    // The debts are added smallest first, so the expected order can come only from sorting them.
    for (int i = 1; i <= 250; ++i)
        debtor("c" + std::to_string(i), "Alıcı " + std::to_string(i), i * 0.5, "2025-02-01T10:00:00");
    // No days are asked for, since the debts do not depend on them.
    const Record debts = store->cabinet_payload(0)["debts"];
    ASSERT_EQ(debts["customers"].size(), 200u);
    EXPECT_EQ(debts["customers"][0]["debt"], 125.0);
    // The 200 largest debts belong to customers 250 down to 51, and 51 × 0.5 = 25.5. Cutting
    // before sorting would keep other customers.
    EXPECT_EQ(debts["customers"][199]["debt"], 25.5);
    EXPECT_EQ(debts["customers_count"], 250);
    EXPECT_EQ(debts["customers_total"], 15687.5);  // 0.5 × (1 + … + 250)
}

// Each half of the debts stands alone: a failing one leaves its figures at their start.
TEST_F(CabinetSummary, AFailingHalfOfTheDebtsLeavesTheOtherHalf) {
    debtor("c1", "Əli", 12.5, "2025-02-10T09:00:00");
    const std::string alfa = text_of(store->add_supplier("Alfa", "", "", "")[0]);
    store->add_supplier_opening_debt(alfa, 30.5, "", "", "");
    struct Case {
        const char* broken;  // the table renamed away for the summary
        size_t customers, suppliers;
    } cases[] = {{"customer_payments", 0, 1}, {"suppliers", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        // Renaming the table makes the queries that read it fail without losing its rows.
        sql(std::string("ALTER TABLE ") + c.broken + " RENAME TO gone_away");
        const Record debts = store->cabinet_payload(0)["debts"];
        // The name is given back before the checks and before the next case, which needs this half
        // working again.
        sql(std::string("ALTER TABLE gone_away RENAME TO ") + c.broken);
        EXPECT_EQ(debts["customers"].size(), c.customers);
        EXPECT_EQ(debts["customers_count"], static_cast<int64_t>(c.customers));
        // A failed half reports zero and an empty list, not null, while the other half keeps its
        // full figures.
        EXPECT_EQ(debts["customers_total"], c.customers ? 12.5 : 0.0);
        EXPECT_EQ(debts["suppliers"].size(), c.suppliers);
        EXPECT_EQ(debts["suppliers_total"], c.suppliers ? 30.5 : 0.0);
    }
}

}  // namespace
}  // namespace varokan::testing
