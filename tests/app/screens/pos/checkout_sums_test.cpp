// The sums of a checkout: the bonus a customer may use, the amount due for a bonus after
// deposits and a gift card, the deposits found on the cart's lines and the bonus-eligible
// net sum.
#include <gtest/gtest.h>

#include "app/screens/pos/checkout_sums.h"

namespace varokan::app {
namespace {

// Builds a cart line whose id also serves as the product's name. `more` is laid over the product
// last, so it can add fields such as bonus_eligible or replace the price; a null `disc` means the
// line has no discount of its own.
Record line(const std::string& id, double price, double qty, const Record& more = Record::object()) {
    Record product{{"id", id}, {"name", id}, {"price", price}};
    for (const auto& [k, v] : more.items()) product[k] = v;
    return Record{{"product", product}, {"quantity", qty}, {"disc", nullptr}};
}

// A cart of `lines` under the cart rule `rule`.
SaleCart sale_cart(const Record& lines, const Record& rule = nullptr) { return {cart_of(lines), discount_rule_of(rule)}; }

// One line of 100.00, under `rule`.
SaleCart hundred(const Record& rule = nullptr) { return sale_cart(Record::array({line("a", 100.0, 1)}), rule); }

// The most a bonus may pay is the smaller of the balance and what the total leaves after deposit
// and gift card, never below zero: with 500 of balance, 100 - 30 - 50 gives 20. The due takes the
// bonus off as well: 100 - 30 - 50 - 20 is 0.
TEST(CheckoutSums, BonusMostAndDueAfterDepositsAndGiftCards) {
    struct Case {
        std::string what;
        Record rule;
        // `bonus` is passed to due_with_bonus as it stands and is not cut to `most`; the last two
        // cases give a bonus where none may be used and still expect a due of 0, not a negative
        // one.
        double balance, dep, gift, bonus;
        double most, due;
    };
    const Record ten_pct{{"type", "percent"}, {"value", 10}};
    const std::vector<Case> cases = {
        {"balance above the total", nullptr, 50.0, 0, 0, 30.0, 50.0, 70.0},
        {"balance below the total", nullptr, 10.0, 0, 0, 10.0, 10.0, 90.0},
        {"no balance", nullptr, 0.0, 0, 0, 0.0, 0.0, 100.0},
        {"after the cart discount", ten_pct, 500.0, 0, 0, 90.0, 90.0, 0.0},
        {"deposit and gift card pay first", nullptr, 500.0, 30, 50, 0.0, 20.0, 20.0},
        {"bonus pays the rest", nullptr, 500.0, 30, 50, 20.0, 20.0, 0.0},
        {"deposit covers the whole total", nullptr, 500.0, 120, 0, 40.0, 0.0, 0.0},
        {"gift card covers the whole total", nullptr, 500.0, 0, 150, 10.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The balance matters to bonus_limit alone; due_with_bonus is not given the customer.
        const Record customer{{"id", "c1"}, {"bonus", c.balance}};
        EXPECT_DOUBLE_EQ(bonus_limit(hundred(c.rule), customer, c.dep, c.gift), c.most);
        EXPECT_DOUBLE_EQ(due_with_bonus(hundred(c.rule), c.bonus, c.dep, c.gift), c.due);
    }
    EXPECT_DOUBLE_EQ(bonus_limit(hundred(), nullptr, 0, 0), 0.0) << "no customer";
    // A balance stored as an empty text counts as zero and must not raise an error.
    EXPECT_DOUBLE_EQ(bonus_limit(hundred(), Record{{"bonus", ""}}, 0, 0), 0.0);
}

// The bonus comes off the total first and the deposit pays at most the rest. A deposit of 120 on
// 100 splits into 100 that pays and 20 of excess; after a bonus of 100 nothing is left to pay, so
// a deposit of 30 is excess in full.
TEST(CheckoutSums, DepositsSplitIntoThePartThatPaysAndTheExcess) {
    struct Case {
        double dep, bonus;
        double dep_part, excess, due;
    };
    const std::vector<Case> cases = {
        {30.0, 0.0, 30.0, 0.0, 70.0},
        {120.0, 0.0, 100.0, 20.0, 0.0},
        {100.004, 0.0, 100.0, 0.0, 0.0},  // 0.004 of excess counts as none
        {30.0, 100.0, 0.0, 30.0, 0.0},    // a bonus of the whole total leaves the deposit over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dep);
        const CheckoutSums s = checkout_sums(hundred(), c.bonus, c.dep, 0.0, Record::array());
        EXPECT_DOUBLE_EQ(s.dep_part, c.dep_part);
        EXPECT_DOUBLE_EQ(s.res_excess, c.excess);
        EXPECT_DOUBLE_EQ(s.due, c.due);
    }
    // A gift card pays after the deposit, at most what is left.
    const CheckoutSums g = checkout_sums(hundred(), 0.0, 30.0, 50.0, Record::array());
    EXPECT_DOUBLE_EQ(g.gift_part, 50.0);
    EXPECT_DOUBLE_EQ(g.due, 20.0);
    // The deposit leaves 70 of the 100, so the card pays 70 although it could give 500.
    const CheckoutSums rich = checkout_sums(hundred(), 0.0, 30.0, 500.0, Record::array());
    EXPECT_DOUBLE_EQ(rich.gift_part, 70.0);
    EXPECT_DOUBLE_EQ(rich.due, 0.0);
}

TEST(CheckoutSums, DepositSumCountsEachActiveReservationOnceInCartOrder) {
    // The input groups the reservations by product; the result is looked up by reservation id,
    // which is what the cart lines hold.
    const Record by_id = reservations_by_id(Record{
        {"p1", Record::array({Record{{"id", "r1"}, {"deposit", 5.5}}, Record{{"id", "r2"}, {"deposit", 2.25}}})},
        {"p2", Record::array({Record{{"id", "r3"}, {"deposit", nullptr}}})}});
    Record cart = Record::array({line("p2", 1.0, 1), line("p1", 1.0, 1), line("p9", 1.0, 1)});
    cart[0]["res"] = Record::array({"r3"});
    // r2 stands twice but counts once: 2.25 + 5.50 is 7.75. The deposit of r3 is null and adds
    // nothing, yet its id is still listed.
    cart[1]["res"] = Record::array({"r2", "r1", "r2"});
    // An id that by_id does not know is passed over: it adds no deposit and does not appear in
    // `ids`.
    cart[2]["res"] = Record::array({"gone"});
    Record ids;
    EXPECT_DOUBLE_EQ(deposit_sum(cart_of(cart), by_id, ids), 7.75);
    EXPECT_EQ(ids, Record::array({"r3", "r2", "r1"}));
    // `ids` still holds the three ids of the call above, so this also shows that deposit_sum
    // empties the list before filling it.
    EXPECT_DOUBLE_EQ(deposit_sum(cart_of(Record::array({line("p1", 1.0, 1)})), by_id, ids), 0.0);
    EXPECT_TRUE(ids.empty());
}

TEST(CheckoutSums, TheEligibleNetSumLeavesOutGoodsWithoutBonus) {
    // A product without the flag, like "b", counts as eligible; only "a" with its 0 is left out.
    // Before the cart discount the eligible goods come to 5.00 x 2 + 1.25 = 11.25.
    const SaleCart cart = sale_cart(Record::array({line("a", 10.0, 1, Record{{"bonus_eligible", 0}}), line("b", 5.0, 2),
                                                   line("c", 1.25, 1, Record{{"bonus_eligible", 1}})}),
                                    Record{{"type", "amount"}, {"value", 2}});
    const CheckoutSums s = checkout_sums(cart, 0.0, 0, 0, Record::array());
    double expected = 0.0;
    // The items keep the order of the cart, so starting at 1 skips "a", the line without bonus.
    for (size_t i = 1; i < s.items.size(); ++i) expected += number_of(s.items[i]["net"]);
    // The tolerance of half a hundredth absorbs floating-point noise from adding the nets but not
    // a wrong cent.
    EXPECT_NEAR(s.base, expected, 0.005);
    EXPECT_LT(s.base, 11.25) << "the cart discount lowers the nets";
    EXPECT_DOUBLE_EQ(eligible_net_sum(s.items, cart.lines), s.base);
}

}  // namespace
}  // namespace varokan::app
