/*
 * Checks how the lines of a sale turn into a customer bonus and a seller bonus, and how much of a
 * recorded seller bonus stays when only part of the sale is kept. Sale items are first reduced to
 * short lines that carry product, net, quantity, category and eligibility; the calculation then
 * returns the customer's amount first and the seller's second. Percents, category rules, product
 * rules and switches live in the store and are read when a bonus is calculated, so a test must set
 * them before it asks for one. The tests of kept bonuses rely on the same rules, since today's
 * rates decide how the recorded amount is divided.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "store/data_store_internals.h"
#include "store/json_text.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

// The defaults are those of a line whose product says nothing: no category, and eligible. Tests
// therefore spell out only what differs.
Record line(const std::string& pid, double net, double qty = 1, const std::string& cat = "",
            int elig = 1) {
    return {{"pid", pid}, {"net", net}, {"qty", qty}, {"cat", cat}, {"elig", elig}};
}

class Bonus : public testing::StoreTest {
  protected:
    // The base fixture has to be ready before a store can be opened in it.
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // The minimum is a receipt amount, while the other two are percents. An empty result means the
    // settings were accepted; a failed assertion here leaves only this helper, not the calling
    // test.
    void settings(const char* customer_pct, const char* customer_min, const char* cashier_pct) {
        ASSERT_EQ(store->save_bonus_settings(customer_pct, customer_min, cashier_pct),
                  std::nullopt);
    }
    // Writes the whole setting anew, so a second call would replace the first feature rather than
    // add to it.
    void switch_off(const std::string& feature) {
        store->set_meta(
            "service_off",
            Record{{"views", Record::array()}, {"features", Record::array({feature})}}.dump());
    }
};

TEST_F(Bonus, LinesTakeCategoryAndEligibilityFromTheProducts) {
    // Line a keeps its net of 9.5 although 2 × 5 is 10. Line x has no net and gets 3 × 1.1 = 3.3,
    // and since its product is not in the list, it keeps its own category and eligibility.
    const Record items = Record::parse(R"([
        {"product_id": "a", "net": 9.5, "quantity": 2, "price": 5},
        {"product_id": "b", "net": 3, "quantity": 1.5},
        {"product_id": "c", "net": 4, "quantity": 1},
        {"product_id": "x", "quantity": 3, "price": 1.1, "category": "Öz", "bonus_eligible": 0},
        {"name": "no product", "net": 1, "quantity": 1}])");
    // Product b has a null category and no eligibility field, which must read as no category and
    // eligible.
    const Record list = Record::parse(R"([
        {"id": "a", "category": "Süd", "bonus_eligible": 0},
        {"id": "b", "category": null},
        {"id": "c", "category": "Çay", "bonus_eligible": 1}])");
    const Records want = {line("a", 9.5, 2, "Süd", 0), line("b", 3, 1.5), line("c", 4, 1, "Çay"),
                          line("x", 3.3, 3, "Öz", 0), line("", 1)};
    EXPECT_EQ(DataStore::bonus_lines(items, list), want);
    EXPECT_EQ(json_line(Record(want.front())),
              R"({"pid": "a", "net": 9.5, "qty": 2.0, "cat": "Süd", "elig": 0})");

    // The products may also come as an object keyed by id, and the lines must be the same.
    Record by_id = Record::object();
    for (const Record& p : list) by_id[p["id"].get<std::string>()] = p;
    EXPECT_EQ(DataStore::bonus_lines(items, by_id), want);

    // Without products each line keeps its own fields, or the defaults.
    const Records bare = DataStore::bonus_lines(items);
    EXPECT_EQ(bare[0], line("a", 9.5, 2));
    EXPECT_EQ(bare[3], line("x", 3.3, 3, "Öz", 0));
    EXPECT_TRUE(DataStore::bonus_lines(nullptr).empty());
}

TEST_F(Bonus, BaseIsTheRoundedNetOfTheEligibleLines) {
    Record milk = testing::product("Süd", 2.0, "Süd");
    milk["bonus_eligible"] = 0;
    const std::string milk_id = store->add_product(milk);
    const std::string tea_id = store->add_product(testing::product("Çay", 3.0, "Çay"));
    // The milk is left out, while the unknown product counts as eligible: 0.1 + 0.2 + 1.0 = 1.3.
    const Record items = Record::array({
        Record{{"product_id", milk_id}, {"net", 10.0}, {"quantity", 5}},
        Record{{"product_id", tea_id}, {"net", 0.1}, {"quantity", 1}},
        Record{{"product_id", tea_id}, {"net", 0.2}, {"quantity", 1}},
        Record{{"product_id", "gone"}, {"net", 1.0}, {"quantity", 1}},
    });
    EXPECT_DOUBLE_EQ(store->bonus_base(items), 1.3);
    EXPECT_EQ(store->bonus_base(Record::array()), 0.0);
}

TEST_F(Bonus, WithoutLinesBothBonusesArePercentsOfTheBase) {
    settings("3", "20", "1.5");
    struct Case {
        double total;
        bool customer;
        Record base;
        TwoAmounts want;
    };
    // A null base means the total is used. The minimum holds back only the customer's part: at
    // 19.99 the seller still gets 1.5 percent, 0.29985 rounded to 0.3.
    const std::vector<Case> cases = {
        {100, true, nullptr, {3.0, 1.5}},
        {100, true, 33.33, {1.0, 0.5}},    // 0.9999 and 0.49995 rounded
        {100, false, 80, {0.0, 1.2}},      // no customer, no customer bonus
        {19.99, true, 19.99, {0.0, 0.3}},  // below the minimum receipt
        {20, true, 20, {0.6, 0.3}},        // the minimum itself earns
        {-50, true, nullptr, {0.0, 0.0}},  // a negative amount earns nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->calc_bonuses(c.total, c.customer, c.base), c.want)
            << c.total << " " << c.customer << " " << c.base;
    }
}

TEST_F(Bonus, CustomerBonusWithLinesUsesCategoryPercentsAndEligibility) {
    settings("2", "10", "0");
    store->set_cat_rule("Süd", 0, 5);   // its own bonus percent
    store->set_cat_rule("Çay", 15, 0);  // a discount only: the shop's percent applies
    const Record lines = Record::array({
        line("a", 40, 1, "Süd"),  // 2.00
        line("b", 25, 1, "Çay"),  // 0.50
        line("c", 10, 1, ""),     // 0.20
        line("d", 100, 1, "Süd", 0),
        line("e", -30, -1, "Süd"),  // a negative line takes nothing away
    });
    // Lines take the place of the base, so 999 has no effect: 2.00 + 0.50 + 0.20 = 2.7.
    EXPECT_EQ(store->calc_bonuses(175, true, 999, lines), TwoAmounts(2.7, 0.0));
    EXPECT_EQ(store->calc_bonuses(175, false, nullptr, lines), TwoAmounts(0.0, 0.0));
    // The minimum is compared with the total, not with the lines, whose eligible nets are far
    // above 10.
    EXPECT_EQ(store->calc_bonuses(9.99, true, nullptr, lines), TwoAmounts(0.0, 0.0));
    // An empty list still counts as lines given, so nothing is earned and the base of 500 is not
    // used instead.
    EXPECT_EQ(store->calc_bonuses(175, true, 500, Record::array()), TwoAmounts(0.0, 0.0));

    switch_off("customer_bonus");  // category percents are switched off with it
    EXPECT_EQ(store->calc_bonuses(175, true, nullptr, lines), TwoAmounts(0.0, 0.0));
}

TEST_F(Bonus, SellerBonusWithLinesFollowsTheProductRules) {
    settings("0", "0", "2");
    store->set_seller_bonus_item("amt", "amt", 1.5);
    store->set_seller_bonus_item("pct", "pct", 10);
    struct Case {
        const char* what;
        Record line;
        double want;
    };
    // A product rule comes before eligibility, which matters only for the shop's percent. The
    // amount rule pays per unit, 3 × 1.5 = 4.5, but only when net and quantity are both positive.
    const std::vector<Case> cases = {
        {"amount per unit, not eligible", line("amt", 20, 3, "", 0), 4.5},
        {"amount needs a positive net", line("amt", 0, 3), 0.0},
        {"amount of a negative quantity", line("amt", 5, -2), 0.0},
        {"percent rule, not eligible", line("pct", 30, 1, "", 0), 3.0},
        {"percent of a negative net", line("pct", -30, -1), 0.0},
        {"shop percent", line("other", 30), 0.6},
        {"shop percent, not eligible", line("other", 30, 1, "", 0), 0.0},
        {"shop percent, negative net", line("other", -30), 0.0},
    };
    for (const Case& c : cases) {
        // The total is 0 and there is no customer, so the seller's bonus can come only from the
        // line.
        EXPECT_DOUBLE_EQ(store->calc_bonuses(0, false, nullptr, Record::array({c.line})).second,
                         c.want)
            << c.what;
    }
    // The sum is rounded once, not line by line: 3 × 0.005 gives 0.02.
    settings("0", "0", "1");
    const Record halves = Record::array({line("x", 0.5), line("y", 0.5), line("z", 0.5)});
    EXPECT_DOUBLE_EQ(store->calc_bonuses(1.5, false, nullptr, halves).second, 0.02);

    switch_off("cashier_bonus");
    // With the switch on, these lines would earn 4.5 + 3.0 + 0.6; switching off stops the product
    // rules as well as the shop's percent.
    const Record all = Record::array({line("amt", 20, 3), line("pct", 30), line("other", 30)});
    EXPECT_EQ(store->calc_bonuses(80, false, nullptr, all).second, 0.0);
}

TEST_F(Bonus, KeptSellerBonusFollowsTheKeptLinesShare) {
    settings("0", "0", "2");
    const std::string rich = store->add_product(testing::product("Ətir", 100));
    const std::string plain = store->add_product(testing::product("Su", 5));
    store->set_seller_bonus_item(rich, "pct", 10);
    auto item = [](const std::string& pid, double net, double qty) {
        return Record{{"product_id", pid}, {"net", net}, {"quantity", qty}};
    };
    // The sale earned 10.00 on the perfume and 1.00 on the water.
    Record sale = {{"cashier_bonus", 11.0},
                   {"items", Record::array({item(rich, 100, 1), item(plain, 50, 10)})}};
    const Record water = Record::array({item(plain, 50, 10)});
    const Record half_water = Record::array({item(plain, 25, 5)});
    const Record everything = sale["items"];

    // The recorded bonus is multiplied by what the kept lines earn today over what the whole sale
    // earns today: 11 × 1 / 11 = 1. The money share of a third would give 3.67, crediting the
    // water with part of the perfume's bonus.
    EXPECT_DOUBLE_EQ(DataStoreInternals::kept_seller_bonus(*store, sale, water, 50, 50.0 / 150),
                     1.0);
    EXPECT_DOUBLE_EQ(
        DataStoreInternals::kept_seller_bonus(*store, sale, half_water, 25, 25.0 / 150), 0.5);
    EXPECT_DOUBLE_EQ(DataStoreInternals::kept_seller_bonus(*store, sale, everything, 150, 1.0),
                     11.0);

    // Recorded under higher rates than today's: the recorded bonus is shared out.
    sale["cashier_bonus"] = 22.0;
    // The same ratio applied to the larger record: 22 × 1 / 11 = 2.
    EXPECT_DOUBLE_EQ(DataStoreInternals::kept_seller_bonus(*store, sale, water, 50, 50.0 / 150),
                     2.0);

    // No bonus recorded: none is kept.
    sale["cashier_bonus"] = 0.0;
    EXPECT_EQ(DataStoreInternals::kept_seller_bonus(*store, sale, water, 50, 50.0 / 150), 0.0);

    // Today's rules give the sale nothing: the money share decides, held within 0..1.
    sale["cashier_bonus"] = 11.0;
    switch_off("cashier_bonus");
    // With no earnings to compare, the share passed in is used: 11 × 50 / 150 is 3.67 after
    // rounding.
    EXPECT_DOUBLE_EQ(DataStoreInternals::kept_seller_bonus(*store, sale, water, 50, 50.0 / 150),
                     3.67);
    EXPECT_DOUBLE_EQ(DataStoreInternals::kept_seller_bonus(*store, sale, water, 50, 1.5), 11.0);
    // NaN fails every ordered comparison, so a share that is no number has to end as 0 and not
    // slip past the limits.
    EXPECT_EQ(DataStoreInternals::kept_seller_bonus(*store, sale, water, 50, std::nan("")), 0.0);
}

}  // namespace
}  // namespace varokan
