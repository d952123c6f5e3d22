// Reading typed amounts, the plain text of an amount, and the quick amounts for a total.
#include "restaurant/front_office/payment_amounts.h"
#include "store/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace varokan::restaurant::fo {
namespace {

// Checks the payment dialog's money helpers as plain functions, with no window or store, by
// running tables of inputs against expected results. read_typed_amount gives a value, a blank flag
// and an error text, short_money turns an amount into text, and quick_amounts offers sums for a
// total. This constant is the message expected above the limit; the limit itself is still
// accepted.
const char* const TOO_LARGE = "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər";

TEST(PaymentAmounts, ReadsPlainDecimalsAndRefusesAnythingElse) {
    // In each case either a value or an error is expected, not both. The blank flag tells an empty
    // field, which reads as 0, from a typed number.
    struct Case {
        std::string text;
        std::optional<double> value;
        bool blank;
        std::string error;
    };
    // Forms such as nan, inf, 1e3 and 0x10 are refused although the C library's number parsing
    // takes them. Four hundred nines exceed what a double can hold, yet must be reported as too
    // large and not as unreadable.
    const std::vector<Case> cases = {
        {"", 0.0, true, ""},
        {"   ", 0.0, true, ""},
        {"20,5", 20.5, false, ""},
        {" 47.85 ", 47.85, false, ""},
        {",5", 0.5, false, ""},
        {"+3", 3.0, false, ""},
        {"-1", -1.0, false, ""},
        {"2.675", 2.68, false, ""},  // the till's rounding, not the binary value's
        {"1000000000", 1e9, false, ""},
        {"abc", std::nullopt, false, NOT_A_NUMBER},
        {"12a", std::nullopt, false, NOT_A_NUMBER},
        {"1.2.3", std::nullopt, false, NOT_A_NUMBER},
        {"1,2,3", std::nullopt, false, NOT_A_NUMBER},
        {"nan", std::nullopt, false, NOT_A_NUMBER},
        {"NaN", std::nullopt, false, NOT_A_NUMBER},
        {"inf", std::nullopt, false, NOT_A_NUMBER},
        {"1e3", std::nullopt, false, NOT_A_NUMBER},
        {"0x10", std::nullopt, false, NOT_A_NUMBER},
        {".", std::nullopt, false, NOT_A_NUMBER},
        {"-", std::nullopt, false, NOT_A_NUMBER},
        {"1 000", std::nullopt, false, NOT_A_NUMBER},
        {"1000000000.01", std::nullopt, false, TOO_LARGE},
        {std::string(400, '9'), std::nullopt, false, TOO_LARGE},
        {"-" + std::string(400, '9'), std::nullopt, false, TOO_LARGE},
    };
    for (const Case& c : cases) {
        const TypedAmount a = read_typed_amount(c.text);
        EXPECT_EQ(a.value, c.value) << c.text;
        EXPECT_EQ(a.blank, c.blank) << c.text;
        EXPECT_EQ(a.error, c.error) << c.text;
    }
}

TEST(PaymentAmounts, PlainTextKeepsEveryCent) {
    // An amount that rounds to zero loses its minus sign as well, so -0.001 gives "0".
    const std::vector<std::pair<double, std::string>> cases = {
        {24.5, "24.5"},
        {30.0, "30"},
        {12345.67, "12345.67"},
        {0.0, "0"},
        {100.1, "100.1"},
        {-0.001, "0"},
        {999999999.99, "999999999.99"},
        {0.35 * 3, "1.05"},  // the binary noise of a product is not shown
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(short_money(amount), text) << amount;
}

TEST(PaymentAmounts, QuickAmountsAreTheNextRoundSumsAboveTheTotalEachOnce) {
    using Quick = std::vector<std::pair<std::string, double>>;
    // The sums fit the next multiples of 5, 10, 20, 50 and 100 strictly above the total, with
    // repeats dropped. For 250.4 these are 255, 260, 260, 300 and 300, leaving three; for 30 the
    // first is 35, since 30 itself is already the exact amount.
    const std::vector<std::pair<double, Quick>> cases = {
        {24.5, {{"Dəqiq", 24.5}, {"25", 25}, {"30", 30}, {"40", 40}, {"50", 50}, {"100", 100}}},
        {30, {{"Dəqiq", 30}, {"35", 35}, {"40", 40}, {"50", 50}, {"100", 100}}},
        {250.4, {{"Dəqiq", 250.4}, {"255", 255}, {"260", 260}, {"300", 300}}},
        {99.99, {{"Dəqiq", 99.99}, {"100", 100}}},
        {100,
         {{"Dəqiq", 100}, {"105", 105}, {"110", 110}, {"120", 120}, {"150", 150}, {"200", 200}}},
        {12345.67, {{"Dəqiq", 12345.67}, {"12350", 12350}, {"12360", 12360}, {"12400", 12400}}},
    };
    for (const auto& [total, want] : cases) EXPECT_EQ(quick_amounts(total), want) << total;
}

}  // namespace
}  // namespace varokan::restaurant::fo
