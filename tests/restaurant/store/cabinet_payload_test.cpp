// The restaurant's owner's cabinet summary: the stock block over the kinds that hold stock,
// and every day's restaurant block from that day's bills.
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// "Today" is 2025-03-01 (the fixture's clock); bills are written straight into the tables.
class RestaurantCabinet : public RestoranTest {
  protected:
    // A completed sale; `hall` non-empty also makes the order it paid, with its guests and
    // service charge.
    void bill(const std::string& id, const std::string& at, double total,
              const std::string& seller = "", const std::string& hall = "", int guests = 0,
              double service = 0, double discount = 0, const std::string& status = "completed") {
        sql("INSERT INTO sales(id, created_at, total, discount, seller, status) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, at, total, discount, seller.empty() ? Record() : Record(seller), status});
        if (!hall.empty())
            sql("INSERT INTO rs_orders(id, opened_at, hall_name, guests, service, sale_id) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {"o" + id, at, hall, guests, service, id});
    }
    void item(const std::string& sale, double price, double qty, const Record& net,
              const Record& cost) {
        sql("INSERT INTO sale_items(sale_id, name, price, quantity, net, cost) "
            "VALUES (?, 'Plov', ?, ?, ?, ?)",
            {sale, price, qty, net, cost});
    }
    Record day_block(const Record& payload, size_t i) { return payload["days"][i]["restaurant"]; }
};

TEST_F(RestaurantCabinet, StockCountsOnlyTheKindsThatHoldStock) {
    const std::string flour = make("Un", "raw", "kq", 3, 2);
    make("Kola", "goods", "ədəd", 4, -1);
    // `value_price` is the stock at sale price: 2 kq at 4.50 (a product without a price adds 0).
    sql("UPDATE products SET price = 4.5 WHERE id = ?", {flour});
    store->reload_products();
    for (int i = 0; i < 4; ++i) make("Plov " + std::to_string(i), "dish", "porsiya", 5, i - 1);
    const std::string old = make("Köhnə un", "raw", "kq", 9, 9);
    store->archive_products(Record::array({old}));
    const Record expected = {{"products", 2}, {"value_cost", 6.0}, {"value_price", 9.0},
                             {"low", 0},      {"out", 1},          {"negative", 1}};
    EXPECT_EQ(rs().cabinet_payload(2)["stock"], expected);
    EXPECT_EQ(rs().cabinet_payload(7)["stock"], expected);  // whatever the days
}

TEST_F(RestaurantCabinet, LowOutAndNegativeFollowStockAndMinimum) {
    const std::string pid = make("Ət", "semi", "kq", 2.5, 0);
    struct Case {
        double min_stock;
        double stock;
        int low, out, negative;
        double value;
    } cases[] = {
        {5, 5, 1, 0, 0, 12.5}, {5, 0, 0, 1, 0, 0},        {0, 3, 0, 0, 0, 7.5},
        {5, -2, 0, 1, 1, 0},   {5, 5.001, 0, 0, 0, 12.5}, {5, 0.5, 1, 0, 0, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min_stock) + " / " + std::to_string(c.stock));
        sql("UPDATE products SET min_stock = ?, stock = ? WHERE id = ?",
            {c.min_stock, c.stock, pid});
        store->reload_products();
        const Record s = rs().cabinet_payload(1)["stock"];
        EXPECT_EQ(s["low"], c.low);
        EXPECT_EQ(s["out"], c.out);
        EXPECT_EQ(s["negative"], c.negative);
        EXPECT_DOUBLE_EQ(s["value_cost"].get<double>(), c.value);
    }
}

TEST_F(RestaurantCabinet, EveryDayCarriesItsOwnBills) {
    // Yesterday: one bill through an order. Today: two bills in one hall, one sale at the
    // till without order or seller, and a refunded bill that counts nowhere.
    bill("y1", "2025-02-28T23:59:59", 30, "Aynur", "Zal 1", 3, 3, 1);
    item("y1", 27, 1, 27, 9);
    bill("t1", "2025-03-01T00:00:00", 22, "Aynur", "Teras", 2, 2, 0);
    item("t1", 10, 2, nullptr, 3);  // no net: price × quantity
    bill("t2", "2025-03-01T12:00:00", 44.5, "Elvin", "Teras", 4, 4.5, 2.5);
    item("t2", 40, 1, 40, 12.5);
    bill("t3", "2025-03-01T13:00:00", 5);
    item("t3", 5, 1, 5, nullptr);
    bill("t4", "2025-03-01T14:00:00", 100, "Elvin", "Teras", 9, 10, 0, "refunded");
    item("t4", 90, 1, 90, 50);
    bill("n1", "2025-03-02T00:00:00", 70, "Elvin", "Teras", 1, 0, 0);

    const Record payload = rs().cabinet_payload(2);
    ASSERT_EQ(payload["days"].size(), 2u);
    EXPECT_EQ(payload["days"][0]["day"], "2025-02-28");
    EXPECT_EQ(payload["days"][1]["day"], "2025-03-01");

    const Record yesterday = {
        {"orders", 1},
        {"guests", 3},
        {"avg_check", 30.0},
        {"service", 3.0},
        {"discount", 1.0},
        {"food_cost", 33.3},
        {"waiters", {{{"name", "Aynur"}, {"orders", 1}, {"guests", 3}, {"total", 30.0}}}},
        {"halls", {{{"name", "Zal 1"}, {"orders", 1}, {"guests", 3}, {"total", 30.0}}}}};
    EXPECT_EQ(day_block(payload, 0), yesterday);

    const Record today = {{"orders", 3},
                          {"guests", 6},
                          {"avg_check", 23.83},  // 71.5 / 3
                          {"service", 6.5},
                          {"discount", 2.5},
                          {"food_cost", 28.5},  // (3 × 2 + 12.5) / (10 × 2 + 40 + 5) = 28.46
                          {"waiters",
                           {{{"name", "Elvin"}, {"orders", 1}, {"guests", 4}, {"total", 44.5}},
                            {{"name", "Aynur"}, {"orders", 1}, {"guests", 2}, {"total", 22.0}},
                            {{"name", "—"}, {"orders", 1}, {"guests", 0}, {"total", 5.0}}}},
                          {"halls",
                           {{{"name", "Teras"}, {"orders", 2}, {"guests", 6}, {"total", 66.5}},
                            {{"name", "—"}, {"orders", 1}, {"guests", 0}, {"total", 5.0}}}}};
    EXPECT_EQ(day_block(payload, 1), today);
}

TEST_F(RestaurantCabinet, ADayWithoutBillsHasZerosAndNoFoodCost) {
    bill("r1", "2025-03-01T10:00:00", 50, "Aynur", "Zal", 2, 5, 0, "refunded");
    const Record expected = {{"orders", 0},
                             {"guests", 0},
                             {"avg_check", 0.0},
                             {"service", 0.0},
                             {"discount", 0.0},
                             {"food_cost", nullptr},
                             {"waiters", Record::array()},
                             {"halls", Record::array()}};
    const Record payload = rs().cabinet_payload(3);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(day_block(payload, i), expected) << i;
}

TEST_F(RestaurantCabinet, OnlyTheBestWaitersAndHallsAreListed) {
    for (int i = 1; i <= 20; ++i) {
        const std::string id = "s" + std::to_string(i);
        bill(id, "2025-03-01T09:00:00", i, "Ofisiant " + std::to_string(i),
             "Zal " + std::to_string(i % 12), 1);
    }
    const Record block = day_block(rs().cabinet_payload(1), 0);
    ASSERT_EQ(block["waiters"].size(), 15u);
    ASSERT_EQ(block["halls"].size(), 10u);
    EXPECT_EQ(block["waiters"][0]["name"], "Ofisiant 20");
    EXPECT_EQ(block["waiters"][14]["name"], "Ofisiant 6");
    // Hall k holds the bills k and k + 12: hall 8 has 8 + 20, hall 0 has 12 alone.
    EXPECT_EQ(block["halls"][0],
              Record({{"name", "Zal 8"}, {"orders", 2}, {"guests", 2}, {"total", 28.0}}));
    for (size_t i = 1; i < block["halls"].size(); ++i)
        EXPECT_GE(block["halls"][i - 1]["total"].get<double>(),
                  block["halls"][i]["total"].get<double>());
}

// The restaurant figures are rounded as money, half up on the decimal value: 2.675 is held
// as 2.67499... and 0.125 is an exact tie, yet they are 2.68 and 0.13 manat.
TEST_F(RestaurantCabinet, FiguresAreRoundedAsMoney) {
    make("Zəfəran", "raw", "qr", 2.675, 1);
    bill("a", "2025-03-01T09:00:00", 2.675, "Aynur", "Zal", 1, 0.125, 0.125);
    const Record payload = rs().cabinet_payload(1);
    EXPECT_EQ(payload["stock"]["value_cost"], 2.68);
    const Record block = day_block(payload, 0);
    EXPECT_EQ(block["avg_check"], 2.68);
    EXPECT_EQ(block["service"], 0.13);
    EXPECT_EQ(block["discount"], 0.13);
    EXPECT_EQ(block["waiters"][0]["total"], 2.68);
}

TEST_F(RestaurantCabinet, TheRetailSummaryAroundItStaysAsItIs) {
    store->set_meta("business_name", "Dadlı Ev");
    const Record payload = rs().cabinet_payload(2);
    std::vector<std::string> keys;
    for (const auto& [key, value] : payload.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"v", "app_version", "mode", "shop", "generated",
                                              "days", "stock", "debts"}));
    EXPECT_EQ(payload["mode"], "restoran");
    EXPECT_EQ(payload["app_version"], restaurant::RS_VERSION);
    EXPECT_EQ(payload["shop"], "Dadlı Ev");
    EXPECT_EQ(payload["generated"], "2025-03-01T12:30:15");
    std::vector<std::string> day_keys;
    for (const auto& [key, value] : payload["days"][0].items()) day_keys.push_back(key);
    EXPECT_EQ(day_keys.front(), "day");
    EXPECT_EQ(day_keys.back(), "restaurant");
    EXPECT_TRUE(rs().cabinet_payload(0)["days"].empty());
    EXPECT_THROW(rs().cabinet_payload(-1), ValidationError);
}

}  // namespace
