/*
 * Checks the pricing functions: the discount on one line, the totals of a cart, the split of cart
 * discount and bonus over the sale lines, the discount a product gets by itself, the limit per
 * role and the text form of numbers. Small helpers build rules, cart lines and carts as records,
 * and the tests feed them to the functions and compare the results with worked amounts. Some tests
 * also compare two paths with each other, such as the totals from build_sale_items with those from
 * cart_totals, or a typed cart with its records. Amounts are mostly compared as exact doubles, so
 * a result that is not rounded to money shows up as a failure.
 */
#include "store/pricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace varokan {
namespace {

// The "promo" key is added only when asked for, not stored as false. Whole rules are compared
// further down, so an extra key would make two otherwise equal rules differ.
Record percent(double v, bool promo = false) {
    Record r = {{"type", "percent"}, {"value", v}};
    if (promo) r["promo"] = true;
    return r;
}
Record amount(double v) { return {{"type", "amount"}, {"value", v}}; }

// Without a rule the "disc" key is still there and holds null, so a line without discount has the
// same shape as one with it.
Record line(double price, double qty, const Record& disc = nullptr) {
    return {{"product", {{"id", "p"}, {"name", "Mal"}, {"price", price}}},
            {"quantity", qty},
            {"disc", disc}};
}

// Starts from an explicit array so that no lines give an empty array and not null; the null cart
// is tested on its own.
Record cart_of(const std::vector<Record>& lines) {
    Record cart = Record::array();
    for (const Record& l : lines) cart.push_back(l);
    return cart;
}

// Keeps the order of the sale lines, so the result can be compared with a list written in cart
// order.
std::vector<double> nets_of(const Records& items) {
    std::vector<double> nets;
    for (const Record& it : items) nets.push_back(it["net"].get<double>());
    return nets;
}

// Rounds to the nearest whole cent and does not cut: 0.29 * 100 is slightly below 29 in binary,
// and a plain cast would make it 28.
int64_t cents(double v) { return std::llround(v * 100); }

TEST(PricingTest, CalcDiscountTable) {
    struct Case {
        Record rule;
        double base;
        double out;
    };
    // No rule, an empty rule, a base of 0 or below and a value that is no number all give 0.0 and
    // no exception. The result stays between 0 and the base: 150 % of 8 would be 12 and is held at
    // 8.
    const std::vector<Case> cases = {
        {nullptr, 50, 0.0},
        {Record::object(), 50, 0.0},
        {percent(10), 0, 0.0},
        {percent(10), -20, 0.0},
        {percent(10), 50, 5.0},
        {percent(12.5), 9.99, 1.25},  // 1.24875
        {amount(3), 2, 2.0},          // never above the base
        {amount(1.5), 10, 1.5},
        {percent(150), 8, 8.0},
        {amount(-4), 10, 0.0},  // a discount never raises the price
        {{{"type", "percent"}, {"value", "abc"}}, 10, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc_discount(c.rule, c.base), c.out) << c.rule.dump() << " on " << c.base;
}

// 5 % of 2.50 is exactly 0.125 in binary: ties to even would give 0.12, the till's money
// rounding gives 0.13, and the price check, the cart and the sale line must all agree.
TEST(PricingTest, DiscountRoundsLikeMoneySoPriceCheckAndCartAgree) {
    // Checks the premise of this test: 2.5 * 5 / 100 is exactly 0.125 and ties to even give 0.12.
    // If that did not hold, the 0.13 below would no longer tell the two roundings apart, so the
    // test stops here.
    ASSERT_EQ(py_round(2.5 * 5 / 100, 2), 0.12);
    EXPECT_EQ(calc_discount(percent(5), 2.5), 0.13);

    const Record l = line(2.5, 1, percent(5, true));
    EXPECT_EQ(line_discount(l), 0.13);
    EXPECT_EQ(line_net(l), 2.37);
    // With no cart rule and no bonus there is nothing to spread, so the item's net has to equal
    // the line's own net, 2.50 - 0.13 = 2.37.
    const auto [items, totals] = build_sale_items(cart_of({l}), nullptr);
    EXPECT_EQ(totals["total"], 2.37);
    EXPECT_EQ(items[0]["net"], 2.37);
    EXPECT_EQ(items[0]["discount"], 0.13);
}

// The gross is rounded to money before it is used, so a piece price such as 10.0 / 3, which has no
// exact binary form, still gives 20.0 for 6 pieces. A record without price and quantity nets 0.0.
TEST(PricingTest, LineGrossIsMoneyOfPriceTimesQuantity) {
    // A box line: 10.00 a box of 3 spread over the pieces, 2 boxes.
    EXPECT_EQ(line_net(line(10.0 / 3, 6)), 20.0);
    EXPECT_EQ(line_net(line(0.35, 3)), 1.05);
    // The nearest double to 0.825 lies just below it, so rounding the stored value strictly would
    // give 0.82. The money rounding has to treat it as the decimal half it stands for and go up.
    EXPECT_EQ(line_discount(line(1.65, 1, percent(50))), 0.83);  // 0.825
    EXPECT_EQ(line_net(Record::object()), 0.0);
}

TEST(PricingTest, CartTotalsFieldsInOrder) {
    // Line one is 20.00 less 10 % = 2.00, line two is 5.00 less 1.00, so 22.00 is left of 25.00.
    // The cart's 10 % takes 2.20 and the bonus 3.00, which leaves 16.80.
    const Record cart = cart_of({line(10, 2, percent(10, true)), line(5, 1, amount(1))});
    const Record t = cart_totals(cart, percent(10), 3);
    // "discount" is 3.00 + 2.20 without the bonus, and "pct" is 5.20 of 25.00 = 20.8. "manual_pct"
    // leaves out the 2.00 from the rule marked promo: 3.20 of 25.00 = 12.8.
    const Record want = {{"subtotal", 25.0},      {"line_discount", 3.0}, {"after_lines", 22.0},
                         {"cart_discount", 2.2},  {"after_cart", 19.8},   {"bonus_used", 3.0},
                         {"discount", 5.2},       {"total", 16.8},        {"pct", 20.8},
                         {"promo_discount", 2.0}, {"manual_pct", 12.8}};
    // The loop below walks both records in step and tests only the end of `want`, so a shorter
    // result has to stop the test here.
    ASSERT_EQ(t.size(), want.size());
    auto it = t.begin();
    for (auto w = want.begin(); w != want.end(); ++w, ++it) {
        EXPECT_EQ(it.key(), w.key());
        // A tolerance is used because this test is about the fields and their order, and a sum or
        // a percentage may differ from its literal in the last binary digit.
        EXPECT_NEAR(it.value().get<double>(), w.value().get<double>(), 1e-9) << w.key();
    }
}

TEST(PricingTest, CartTotalsBonusAndFloor) {
    struct Case {
        std::vector<Record> lines;
        Record rule;
        double bonus;
        double after_cart, bonus_used, total;
    };
    // The last three numbers of a row are after_cart, bonus_used and total. For a bonus of 1.005
    // on 4.00 the bonus is rounded first, to 1.01, and then taken off, which leaves 2.99; the
    // rounded bonus and the total still add up to 4.00.
    const std::vector<Case> cases = {
        {{line(4, 1)}, nullptr, 10, 4, 4, 0},           // bonus held at after_cart
        {{line(4, 1)}, nullptr, -2, 4, 0, 4},           // never negative
        {{line(4, 1)}, amount(9), 1, 0, 0, 0},          // cart discount capped
        {{line(4, 1)}, nullptr, 1.005, 4, 1.01, 2.99},  // bonus taken as money
        {{line(-3, 1)}, nullptr, 1, 0, 0, 0},           // a return alone: after_cart floors at 0
        {{}, percent(10), 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Record t = cart_totals(cart_of(c.lines), c.rule, c.bonus);
        EXPECT_EQ(t["after_cart"], c.after_cart) << t.dump();
        EXPECT_EQ(t["bonus_used"], c.bonus_used) << t.dump();
        EXPECT_EQ(t["total"], c.total) << t.dump();
    }
    // A null cart counts as an empty one. The subtotal is 0 here, so a plain division for the
    // percentages would give NaN; they have to come out as 0.
    const Record empty = cart_totals(nullptr, nullptr);
    EXPECT_EQ(empty["subtotal"], 0.0);
    EXPECT_EQ(empty["pct"], 0.0);
    EXPECT_EQ(empty["manual_pct"], 0.0);
}

TEST(PricingTest, SaleItemsCopyWhatTheSaleLineNeeds) {
    // This line carries each optional field, plus "cost" and "ws", which must not reach the sale
    // line. The expected record is compared whole, so a field copied by mistake fails the test as
    // much as a missing one.
    Record box = line(10.0 / 3, 6);
    box["product"]["barcode"] = "4760001";
    box["product"]["vat_eligible"] = 0;
    box["product"]["cost"] = 2.0;
    box["fiscal"] = {{"qty", 2}, {"price", 10.0}};
    box["imeis"] = {"356938035643809"};
    box["ws"] = "topdan";
    // The counterpart: eligible for VAT, an empty "imeis" list and no barcode. Its item has no
    // "vat", "fiscal" or "imeis" key, while the barcode is there as empty text.
    Record plain = line(1.5, 2, percent(10, true));
    plain["product"]["vat_eligible"] = 1;
    plain["imeis"] = Record::array();

    const auto [items, totals] = build_sale_items(cart_of({box, plain}), nullptr);
    ASSERT_EQ(items.size(), 2u);
    // "vat" appears as 0 because the product is marked not eligible. A line without a discount
    // keeps the "discount_rule" key, with null in it.
    const Record want_box = {{"product_id", "p"},
                             {"name", "Mal"},
                             {"barcode", "4760001"},
                             {"price", 10.0 / 3},
                             {"quantity", 6.0},
                             {"discount", 0.0},
                             {"discount_rule", nullptr},
                             {"net", 20.0},
                             {"vat", 0},
                             {"fiscal", {{"qty", 2}, {"price", 10.0}}},
                             {"imeis", {"356938035643809"}}};
    EXPECT_EQ(items[0], want_box);
    // 1.50 * 2 = 3.00, less 10 % = 0.30, leaves 2.70. The rule is copied with its promo mark.
    const Record want_plain = {{"product_id", "p"},
                               {"name", "Mal"},
                               {"barcode", ""},
                               {"price", 1.5},
                               {"quantity", 2.0},
                               {"discount", 0.3},
                               {"discount_rule", percent(10, true)},
                               {"net", 2.7}};
    EXPECT_EQ(items[1], want_plain);
    // The totals handed out with the items must be the ones cart_totals gives for the same cart,
    // so the screen and the stored sale cannot differ.
    EXPECT_EQ(totals, cart_totals(cart_of({box, plain}), nullptr));
}

// One cart for the spreading test. `nets` lists the expected nets in cart order and `what` is
// printed when the case fails.
struct SpreadCase {
    const char* what;
    std::vector<Record> lines;
    Record rule;
    double bonus;
    std::vector<double> nets;
    double total;
};

TEST(PricingTest, SpreadsCartDiscountAndBonusInWholeQepik) {
    // Shares are cut to whole qəpik and the ones left over go to the largest remainders, the
    // earlier line first on a tie. For 7.77, 0.01 and 2.22 there is 1.00 + 5.00 = 6.00 to take
    // off: the shares 466.2, 0.6 and 133.2 are cut to 466, 0 and 133, and the one qəpik left goes
    // to the middle line. That gives 3.11, 0 and 0.89. With a return in the cart, the purchase
    // carries the whole discount: 10 % of 7.00 = 0.70 makes 10.00 into 9.30.
    const std::vector<SpreadCase> cases = {
        {"three 0.01 lines, 0.02 off",
         {line(0.01, 1), line(0.01, 1), line(0.01, 1)},
         amount(0.02),
         0,
         {0, 0, 0.01},
         0.01},
        {"equal lines, largest remainder",
         {line(1, 1), line(1, 1), line(1, 1)},
         amount(1),
         0,
         {0.66, 0.67, 0.67},
         2.0},
        {"100 % cart discount",
         {line(3.33, 1), line(3.33, 1), line(3.34, 1)},
         percent(100),
         0,
         {0, 0, 0},
         0},
        {"bonus equal to the total", {line(1, 1), line(2, 1)}, nullptr, 3, {0, 0}, 0},
        {"discount and bonus together",
         {line(7.77, 1), line(0.01, 1), line(2.22, 1)},
         percent(10),
         5,
         {3.11, 0, 0.89},
         4},
        {"a line already free by its own discount",
         {line(5, 1, percent(100)), line(5, 1)},
         amount(1),
         0,
         {0, 4},
         4},
        {"a return line keeps its full refund",
         {line(10, 1), line(-3, 1)},
         percent(10),
         0,
         {9.3, -3},
         6.3},
        {"returns outweigh purchases: total 0, refunds cut back",
         {line(2, 1), line(-3, 1), line(-2, 1)},
         nullptr,
         0,
         {2, -1.2, -0.8},
         0},
        {"empty cart", {}, percent(50), 10, {}, 0},
    };
    for (const SpreadCase& c : cases) {
        const auto [items, totals] = build_sale_items(cart_of(c.lines), c.rule, c.bonus);
        // The vectors are compared exactly, so each net has to be a rounded amount and not the raw
        // result of a subtraction.
        EXPECT_EQ(nets_of(items), c.nets) << c.what;
        EXPECT_EQ(totals["total"], c.total) << c.what;
    }
}

// Every cart, whatever its mix of prices, discounts and bonus: the nets add up to the
// total to the qəpik, and no line goes below 0 or above its amount after its own discount.
TEST(PricingTest, SpreadKeepsEveryLineWithinItsAmountAndSumsToTotal) {
    // The fixed seed gives the same carts on each run of a build, so a failure can be repeated.
    // The unsigned arithmetic wraps at 2^32, which is well defined.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, the lowest one after two, so
        // they are shifted out before the remainder is taken.
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 500; ++round) {
        std::vector<Record> lines;
        const uint32_t count = 1 + next(6);
        for (uint32_t i = 0; i < count; ++i) {
            // About one line in ten is a return with a negative price. Prices run up to 19.99 and
            // may be 0.
            const double price = (next(10) == 0 ? -1.0 : 1.0) * next(2000) / 100.0;
            const Record disc = next(3) == 0 ? percent(next(101)) : Record(nullptr);
            lines.push_back(line(price, 1 + next(3), disc));
        }
        // The amounts and the bonus may be larger than the whole cart, so the caps at 0 are
        // reached as well.
        const Record rule = next(2) ? percent(next(101)) : amount(next(5000) / 100.0);
        const double bonus = next(3000) / 100.0;
        const Record cart = cart_of(lines);
        const auto [items, totals] = build_sale_items(cart, rule, bonus);
        // Summed as whole cents, since adding doubles would bring in errors of its own.
        int64_t sum = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const int64_t net = cents(items[i]["net"].get<double>());
            // Relies on items and cart lines standing in the same order, one item for each line.
            const int64_t own = cents(line_net(cart[i]));
            sum += net;
            // The two bounds serve both signs: a purchase of 5.00 may end between 0 and 500 cents,
            // a return of -3.00 between -300 and 0.
            EXPECT_LE(std::min<int64_t>(own, 0), net) << cart.dump();
            EXPECT_LE(net, std::max<int64_t>(own, 0)) << cart.dump();
        }
        EXPECT_EQ(sum, cents(totals["total"].get<double>())) << cart.dump();
    }
}

TEST(PricingTest, AutoDiscTable) {
    // The "bonus" of the first category must not show up in the rule that comes out.
    const Record rules = {
        {"Süd", {{"disc", 15}, {"bonus", 2}}}, {"", {{"disc", 4}}}, {"Çay", {{"disc", 5}}}};
    const Record promo5 = {{"type", "percent"}, {"value", 5.0}, {"promo", true}};
    auto cat = [](double v) {
        return Record{{"type", "percent"}, {"value", v}, {"promo", true}, {"cat", true}};
    };
    struct Case {
        Record product;
        double promo;
        Record rules;
        Record out;
    };
    // The category's rate wins only when it is larger than the promo rate: 15 beats 5, while 5
    // against 5 or 15 against 20 leaves the promo, without the "cat" mark. A product with
    // "discount_eligible" 0 gets nothing, and one without that field counts as eligible.
    const std::vector<Case> cases = {
        {{{"category", "Süd"}}, 5, rules, cat(15)},
        {{{"category", "Çay"}}, 5, rules, promo5},  // not strictly larger
        {{{"category", "Çörək"}}, 5, rules, promo5},
        {{{"category", "Çörək"}}, 0, rules, nullptr},
        {Record::object(), 0, rules, cat(4)},  // no category: the empty name
        {{{"category", "Süd"}}, 5, nullptr, promo5},
        {{{"category", "Süd"}, {"discount_eligible", 0}}, 5, rules, nullptr},
        {{{"category", "Süd"}, {"discount_eligible", 1}},
         20,
         rules,
         {{"type", "percent"}, {"value", 20.0}, {"promo", true}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(auto_disc(c.product, c.promo, c.rules), c.out) << c.product.dump();
}

TEST(PricingTest, DiscountLimitsFromStoredText) {
    using Limits = std::map<std::string, double>;
    struct Case {
        std::string raw;
        Limits out;
    };
    // Text that is not a JSON object gives the defaults. Otherwise each known role is read by
    // itself: numbers written as text are accepted, values are held between 0 and 100, and an
    // unusable value leaves that role's default. An entry for Admin or for an unknown role changes
    // nothing.
    const std::vector<Case> cases = {
        {"", MAX_DISCOUNT_PCT},
        {"not json", MAX_DISCOUNT_PCT},
        {"[1, 2]", MAX_DISCOUNT_PCT},
        {R"({"Operator": 35, "Kassir": "12.5"})",
         {{"Admin", 100}, {"Operator", 35}, {"Kassir", 12.5}}},
        {R"({"Operator": 250, "Kassir": -3})", {{"Admin", 100}, {"Operator", 100}, {"Kassir", 0}}},
        {R"({"Admin": 5, "Anbar": 50, "Kassir": "abc", "Operator": null})", MAX_DISCOUNT_PCT},
    };
    for (const Case& c : cases) EXPECT_EQ(discount_limits(c.raw), c.out) << c.raw;
}

TEST(PricingTest, DiscountLimitError) {
    // "manual_pct" decides when it is there: the message speaks of 12.3 % and not of 30 %. With a
    // limit of 12.5 passed in, the same totals are allowed.
    const Record totals = {{"pct", 30.0}, {"manual_pct", 12.34}};
    EXPECT_EQ(discount_limit_error("Kassir", totals),
              "Sizin endirim limitiniz ara cəmin 10%-dir.\n"
              "Bu endirim 12.3% edir. Admindən kömək istəyin.");
    EXPECT_EQ(discount_limit_error("Kassir", totals, 12.5), std::nullopt);
    // There is a small tolerance above the limit: 10.0009 passes and 10.002 does not. The message
    // shows one decimal, so the refused value reads 10.0%.
    EXPECT_EQ(discount_limit_error("Kassir", {{"manual_pct", 10.0009}}), std::nullopt);
    EXPECT_EQ(discount_limit_error("Kassir", {{"manual_pct", 10.002}}),
              "Sizin endirim limitiniz ara cəmin 10%-dir.\n"
              "Bu endirim 10.0% edir. Admindən kömək istəyin.");
    // Without "manual_pct" the check falls back to "pct".
    EXPECT_EQ(discount_limit_error("Operator", {{"pct", 20.5}}),
              "Sizin endirim limitiniz ara cəmin 20%-dir.\n"
              "Bu endirim 20.5% edir. Admindən kömək istəyin.");
    // A role without a limit of its own is held to 0 %, so even half a percent is refused.
    EXPECT_EQ(discount_limit_error("Anbar", {{"manual_pct", 0.5}}, std::nullopt),
              "Sizin endirim limitiniz ara cəmin 0%-dir.\n"
              "Bu endirim 0.5% edir. Admindən kömək istəyin.");
    EXPECT_EQ(discount_limit_error("Admin", {{"manual_pct", 100.0}}), std::nullopt);
}

// A cart made in code prices exactly as the same cart read from records, and the sale
// line keeps the very rule the cart line had, marks and all.
TEST(PricingTest, TypedCartPricesLikeItsRecords) {
    Record cat_rule = percent(15, true);
    cat_rule["cat"] = true;
    const Record cart = cart_of({line(7.77, 3, cat_rule), line(0.01, 1), line(2.22, 2, amount(5))});
    // The qualified name is needed: the helper of the same name in the unnamed namespace would
    // otherwise be found first and hide the library's function.
    const Cart typed = varokan::cart_of(cart);
    const std::optional<DiscountRule> rule = discount_rule_of(percent(10));

    const CartTotals t = cart_totals(typed, rule, 4);
    // Both paths are compared as whole records, so a field lost or rounded differently in the
    // typed path shows up.
    EXPECT_EQ(to_record(t), cart_totals(cart, percent(10), 4));
    EXPECT_EQ(line_net(typed[0]), line_net(cart[0]));
    EXPECT_EQ(line_discount(typed[2]), 4.44);  // never more than the line

    const auto [items, totals] = build_sale_items(typed, rule, 4);
    EXPECT_EQ(totals, t);
    const auto [item_records, totals_record] = build_sale_items(cart, percent(10), 4);
    EXPECT_EQ(to_record(items), Record(item_records));
    // Comparing with the record the rule was built from proves that the "promo" and "cat" marks
    // survive the way through the typed cart.
    EXPECT_EQ(items[0].discount_rule, cat_rule);
    EXPECT_EQ(cart_totals_of(totals_record), t);

    // The typed totals follow the same choice as the records: 10.5 from manual_pct is reported,
    // not the 40 in pct.
    CartTotals over;
    over.manual_pct = 10.5;
    over.pct = 40;
    EXPECT_EQ(discount_limit_error("Kassir", over),
              "Sizin endirim limitiniz ara cəmin 10%-dir.\n"
              "Bu endirim 10.5% edir. Admindən kömək istəyin.");
}

TEST(PricingTest, NumTxtTable) {
    struct Case {
        Record in;
        std::string out;
    };
    // At most four decimals are kept and trailing zeros dropped, so -2.00004 becomes "-2". Text
    // that reads as a number is treated the same way, other text passes unchanged, null gives
    // empty text, and a negative zero keeps its sign.
    const std::vector<Case> cases = {
        {12.5, "12.5"}, {4.0, "4"},      {1.23456, "1.2346"}, {-0.0, "-0"},
        {0, "0"},       {"3.10", "3.1"}, {"abc", "abc"},      {nullptr, ""},
        {"", ""},       {100, "100"},    {-2.00004, "-2"},
    };
    for (const Case& c : cases) EXPECT_EQ(num_txt(c.in), c.out) << c.in.dump();
}

}  // namespace
}  // namespace varokan
