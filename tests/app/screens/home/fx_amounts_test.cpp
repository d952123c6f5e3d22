// The converter's number forms, its reading of typed amounts, its card list setting and its
// currency search, as tables of cases.
#include "app/screens/home/fx_amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/screens/home/fx_cards.h"

namespace varokan::app {
namespace {

// Checks the pure text functions behind the currency converter, with no window or store. Amounts
// are formatted by fmtv, or by fx_card_text, which treats the manat differently from other
// currencies, and typed amounts are read back by fx_amount. The remaining tables cover the stored
// card list and the search that turns a typed text into one currency, several candidates or none.
// Rows pair an input with its exact result, so a changed rule shows up as the row that fails.
TEST(FxAmounts, ForeignAmountsHaveFourDecimalsAndBlankThousands) {
    // Rounding comes before grouping, and zeros at the end of the fraction are dropped: 1 / 1.7 =
    // 0.58823… gives 0.5882. A tiny negative value rounds to zero but keeps its sign, and infinity
    // and NaN give a dash.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {1.0, "1"},
        {1 / 1.7, "0.5882"},
        {100.0, "100"},
        {1234.5, "1 234.5"},
        {1234567.891, "1 234 567.891"},
        {0.00001, "0"},
        {-0.00001, "-0"},
        {-1234.5, "-1 234.5"},
        {0.00015, "0.0001"},  // held just below it
        {2500.0000001, "2 500"},
        {1 / 0.0004, "2 500"},
        {999.99996, "1 000"},  // the rounding carries into a new group
        {-100000.0, "-100 000"},
        {std::numeric_limits<double>::infinity(), "—"},
        {std::nan(""), "—"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmtv(c.v), c.text) << c.v;
}

TEST(FxAmounts, ManatAmountsGoThroughTheMoneyFormatter) {
    // The code decides the form: 0.6666 is 0.67 for AZN but stays 0.6666 for USD. 2.675 must give
    // 2.68 although the double lies just below it, and a manat amount that rounds to zero loses
    // its minus, unlike in fmtv.
    const struct {
        const char* code;
        double v;
        const char* text;
    } cases[] = {
        {"AZN", 1.0, "1"},         {"AZN", 170.0, "170"},           {"AZN", 1000.5, "1 000.5"},
        {"AZN", 0.6666, "0.67"},   {"AZN", 2.675, "2.68"},          {"AZN", -0.001, "0"},
        {"USD", 0.6666, "0.6666"}, {"EUR", 1234567.0, "1 234 567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fx_card_text(c.code, c.v), c.text) << c.code << " " << c.v;
}

TEST(FxAmounts, TypedAmountsReadWithBlanksAndADecimalComma) {
    // An empty text is zero, but one of blanks only is no amount. The comma counts as a decimal
    // point, so "1,234.5" has two of them and is refused instead of being read as thousands.
    const struct {
        const char* text;
        std::optional<double> v;
    } cases[] = {
        {"1,5", 1.5},
        {"1 500,25", 1500.25},
        {"1 234.5", 1234.5},
        {"1 000,5", 1000.5},
        {"", 0.0},
        {"-12", -12.0},
        {"+3.", 3.0},
        {".5", 0.5},
        {"2e3", 2000.0},
        {"   ", std::nullopt},
        {"1,234.5", std::nullopt},
        {"12a", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e999", std::nullopt},  // not finite
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1\t", std::nullopt},
        {"١٢", std::nullopt},  // digits of another script
    };
    for (const auto& c : cases) EXPECT_EQ(fx_amount(c.text), c.v) << "[" << c.text << "]";
}

TEST(FxCards, StoredListsReadAsTheConverterShowsThem) {
    const Texts thirteen = {"USD", "EUR", "RUB", "GBP", "TRY", "GEL", "JPY",
                            "CNY", "UAH", "KZT", "INR", "KRW", "CHF"};
    std::string joined = codes_joined(thirteen);
    // Twelve cards is the limit with AZN included: AZN goes in front, eleven of the thirteen codes
    // follow, and KRW and CHF fall away.
    Texts first_eleven(thirteen.begin(), thirteen.begin() + 11);
    first_eleven.insert(first_eleven.begin(), "AZN");
    // A blank setting gives the default cards, while one of separators only gives just AZN. AZN is
    // put in front when the list lacks it and otherwise keeps its place; repeated and unknown
    // codes stay.
    const struct {
        std::string stored;
        Texts cards;
    } cases[] = {
        {"", {"AZN", "USD", "EUR", "RUB"}},
        {"   ", {"AZN", "USD", "EUR", "RUB"}},
        {"usd, eur", {"AZN", "USD", "EUR"}},
        {"USD,EUR,AZN", {"USD", "EUR", "AZN"}},
        {" , ,, ", {"AZN"}},
        {"USD,USD", {"AZN", "USD", "USD"}},
        {"XYZ", {"AZN", "XYZ"}},
        {joined, first_eleven},
    };
    for (const auto& c : cases) EXPECT_EQ(fx_cards_of(c.stored), c.cards) << "[" << c.stored << "]";
    EXPECT_EQ(codes_joined({"AZN", "USD", "EUR", "RUB", "GBP"}), "AZN,USD,EUR,RUB,GBP");
    EXPECT_EQ(codes_joined({}), "");
}

TEST(FxPicks, APickerTextNamesOneCurrencySeveralOrNone) {
    const Texts codes = {"CHF", "EUR", "GBP", "INR", "SEK", "USD"};
    const std::map<std::string, std::string> names = {
        {"CHF", "İsveçrə frankı"},   {"EUR", "Avro"},        {"GBP", "Britaniya funt sterlinqi"},
        {"INR", "Hindistan rupisi"}, {"SEK", "İsveç kronu"}, {"USD", "ABŞ dolları"},
    };
    // Matches are filled only when several currencies fit; a single hit comes back as the code
    // with an empty list. Case and outer blanks do not count, and a part of a name is enough:
    // "isveç" is in the names of both CHF and SEK, while "İSVEÇRƏ" leaves only CHF.
    const struct {
        std::string text;
        std::optional<std::string> code;
        Texts matches;
    } cases[] = {
        {fx_item("GBP", "Britaniya funt sterlinqi"), "GBP", {}},
        {"gbp", "GBP", {}},
        {"  usd  ", "USD", {}},
        {"avro", "EUR", {}},  // one name holds it
        {"isveç", std::nullopt, {"CHF", "SEK"}},
        {"İSVEÇRƏ", "CHF", {}},  // the capital dotted I folds to i
        {"inr", "INR", {}},
        {"İNR", "INR", {}},
        {"r", std::nullopt, {"CHF", "EUR", "GBP", "INR", "SEK", "USD"}},
        {"yen", std::nullopt, {}},
        {"", std::nullopt, {}},
        {"   ", std::nullopt, {}},
        {"Valyutanı axtar / seç", std::nullopt, {}},
        {"AZN", std::nullopt, {}},  // the manat has a card of its own, never an added one
        {"XAU — Qızıl", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const FxPick p = fx_pick(c.text, codes, names);
        EXPECT_EQ(p.code, c.code) << c.text;
        EXPECT_EQ(p.matches, c.matches) << c.text;
    }
}

}  // namespace
}  // namespace varokan::app
