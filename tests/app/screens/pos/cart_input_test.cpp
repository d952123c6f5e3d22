// What the cashier types into the cart's dialogs: numbers, quantities, prices, box counts.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/screens/pos/cart_input.h"

namespace varokan::app {
namespace {

// Runs tables of typed text, product records and prices through the functions of cart_input.h,
// with no window, store or cart behind them. Refused input comes back in two shapes:
// read_typed_decimal and read_box_count give an empty optional, while read_cart_qty and
// read_cart_price give a TypedValue without a value but with the message for the cashier. The
// tests share no state, so their order does not matter.
TEST(CartInput, DecimalsTakeACommaOrAPointAndNothingElse) {
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"1,5", 1.5},    {" 1.5 ", 1.5},       {"\t7\n", 7.0},       {"-2", -2.0},        {"+3", 3.0},
        {".5", 0.5},     {"3.", 3.0},          {"0", 0.0},           {"", std::nullopt},  {"   ", std::nullopt},
        {"abc", std::nullopt}, {"1e3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"0x10", std::nullopt}, {"1,234.5", std::nullopt}, {"1 000", std::nullopt}, {"1.2.3", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt}, {"--1", std::nullopt}, {"5kq", std::nullopt},
        {std::string(400, '9'), std::nullopt},  // beyond a double
    };
    for (const auto& [typed, want] : cases) EXPECT_EQ(read_typed_decimal(typed), want) << "'" << typed << "'";
}

TEST(CartInput, FractionsForWeighedGoodsAndUnitsOfMeasure) {
    // Capitals in the unit do not matter, blanks do: "Metr" sells in fractions, " kq" and "kq " do
    // not. A weighed of 1 is enough even with "ədəd", while a weighed of 0 takes nothing away from
    // "kq".
    const std::pair<Record, bool> cases[] = {
        {Record{{"unit", "kq"}}, true},     {Record{{"unit", "KG"}}, true},   {Record{{"unit", "q"}}, true},
        {Record{{"unit", "L"}}, true},      {Record{{"unit", "litr"}}, true}, {Record{{"unit", "m"}}, true},
        {Record{{"unit", "Metr"}}, true},   {Record{{"unit", "ədəd"}}, false}, {Record{{"unit", " kq"}}, false},
        {Record{{"unit", "kq "}}, false},   {Record::object(), false},
        {Record{{"unit", "ədəd"}, {"weighed", 1}}, true},  {Record{{"unit", "kq"}, {"weighed", 0}}, true},
        {Record(nullptr), false},
    };
    for (const auto& [product, want] : cases) EXPECT_EQ(sold_in_fractions(product), want) << product.dump();
}

TEST(CartInput, QuantitiesAreRoundedToThreePlacesAndChecked) {
    struct Case {
        std::string typed;
        bool fractions;
        std::optional<double> qty;
        std::string error;
    };
    // Rounding to three places comes before the checks, so "2.0004" passes as 2 pieces and
    // "-0.0001" is 0, not a negative quantity. The upper limit still lets 1000000000 through.
    const Case cases[] = {
        {"1,5", true, 1.5, ""},
        {" 1.5 ", true, 1.5, ""},
        {"1.3456", true, 1.346, ""},
        {"2.0004", false, 2.0, ""},  // rounds to a whole number
        {"2.5", false, std::nullopt, "Bu mal ədədlə satılır"},
        {"0.5", false, std::nullopt, "Bu mal ədədlə satılır"},
        {"-1", true, std::nullopt, "Mənfi ola bilməz"},
        {"-1", false, std::nullopt, "Mənfi ola bilməz"},
        {"-0.0001", false, 0.0, ""},  // rounds to 0
        {"0", false, 0.0, ""},
        {"", true, std::nullopt, "Rəqəm yazın"},
        {"iki", true, std::nullopt, "Rəqəm yazın"},
        {"2000000000", false, std::nullopt, "Miqdar çox böyükdür"},
        {"1000000000", false, 1e9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        const TypedValue v = read_cart_qty(c.typed, c.fractions);
        EXPECT_EQ(v.value, c.qty);
        EXPECT_EQ(v.error, c.error);
        // -0.0 compares equal to 0.0, so the EXPECT_EQ above cannot tell them apart; the sign bit
        // shows whether "-0.0001" left a minus behind.
        if (v.value) {
            EXPECT_FALSE(std::signbit(*v.value));
        }
    }
}

TEST(CartInput, PricesAreMoneyAboveZero) {
    struct Case {
        std::string typed;
        std::optional<double> price;
        std::string error;
    };
    // The price is rounded to two places before it is held against zero, so "0.004" becomes 0.00
    // and is refused. The double nearest to 2.675 lies just below it, so rounding the bare binary
    // value would give 2.67.
    const Case cases[] = {
        {"12,5", 12.5, ""},
        {" 7 ", 7.0, ""},
        {"2.675", 2.68, ""},  // the till's money rounding, half away from zero
        {"0.125", 0.13, ""},
        {"0.004", std::nullopt, "Qiymət 0-dan böyük olmalıdır"},
        {"0", std::nullopt, "Qiymət 0-dan böyük olmalıdır"},
        {"-3", std::nullopt, "Qiymət 0-dan böyük olmalıdır"},
        {"", std::nullopt, "Rəqəm yazın"},
        {"on", std::nullopt, "Rəqəm yazın"},
        {"5000000000", std::nullopt, "Qiymət çox böyükdür"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        const TypedValue v = read_cart_price(c.typed);
        EXPECT_EQ(v.value, c.price);
        EXPECT_EQ(v.error, c.error);
    }
}

TEST(CartInput, BoxCountsAreWholeNumbersFromZero) {
    // The fraction is cut off, not rounded: "2.7" gives 2, and "-0,5" gives 0 where "-1" is
    // refused. The eleven-digit count would fit a long long and is refused all the same.
    const std::pair<std::string, std::optional<long long>> cases[] = {
        {"2", 2},  {"2,7", 2}, {"2.7", 2}, {"-0,5", 0}, {"0", 0}, {" 12 ", 12},
        {"-1", std::nullopt}, {"", std::nullopt}, {"iki", std::nullopt}, {"1e2", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [typed, want] : cases) EXPECT_EQ(read_box_count(typed), want) << "'" << typed << "'";
}

TEST(CartInput, ThePriceEntryShowsEveryDigitWithoutTrailingZeros) {
    // A stream's default six digits would turn 12345.67 into 12345.7 and 1e9 into 1e+09.
    const std::pair<double, std::string> cases[] = {
        {2.5, "2.5"}, {3.0, "3"}, {12345.67, "12345.67"}, {0.1, "0.1"}, {1e9, "1000000000"},
        {0.0, "0"}, {-0.0, "0"}, {2.35, "2.35"},
    };
    for (const auto& [price, want] : cases) EXPECT_EQ(price_entry_text(price), want) << price;
}

TEST(CartInput, PricesHalfACentApartAreTheSame) {
    // 0.004 apart is still one price, 0.005 apart is two. The sum 0.1 + 0.2 is not exactly 0.3 in
    // a double, so a plain == would fail here.
    EXPECT_TRUE(same_price(10.0, 10.004));
    EXPECT_TRUE(same_price(9.996, 10.0));
    EXPECT_TRUE(same_price(0.1 + 0.2, 0.3));
    EXPECT_FALSE(same_price(10.0, 10.005));
    EXPECT_FALSE(same_price(10.0, 9.99));
}

}  // namespace
}  // namespace varokan::app
