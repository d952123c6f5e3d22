// The weather and rate line written from the home cache: golden texts and number forms.
#include "app/screens/home/home_info_text.h"

#include <gtest/gtest.h>

#include "app/shell/screen_memory.h"
#include "tests/app/fake_context.h"

namespace varokan::app {
namespace {

// Checks the text that the cached weather and rates turn into: the forms of single numbers, the
// two separate parts, and the one line joining them. The helpers build the shared records a
// HomeCache points to, and a null pointer stands for something not fetched. The table cases hand
// home_info_parts a cache, a city and this currency list directly, while the last test goes
// through a window context that supplies the cache and the city.
const std::vector<std::string> HOME_CURRS = {"USD", "EUR", "RUB", "TRY"};

std::shared_ptr<const HomeWeather> weather(const std::string& city, double t, int code,
                                           std::optional<double> min, std::optional<double> max) {
    auto w = std::make_shared<HomeWeather>();
    w->city = city;
    w->t = t;
    w->code = code;
    w->min = min;
    w->max = max;
    return w;
}

std::shared_ptr<const HomeRates> rates(std::map<std::string, double> r) {
    auto out = std::make_shared<HomeRates>();
    out->date = "13.03.2026";
    out->rates = std::move(r);
    return out;
}

TEST(HomeInfoText, NumberForms) {
    // Halves go to the even neighbour, so 2.5 gives +2 and 3.5 gives +4. The sign comes from the
    // value before rounding, so -0.3 gives -0.
    struct Case {
        double t;
        const char* text;
    } temps[] = {{2.5, "+2"},  {3.5, "+4"}, {0.4, "+0"}, {-0.3, "-0"},   {-0.5, "-0"},
                 {-1.5, "-2"}, {12, "+12"}, {0, "+0"},   {-12.6, "-13"}, {39.49, "+39"}};
    for (const Case& c : temps) EXPECT_EQ(signed_degrees(c.t), c.text) << c.t;
    EXPECT_EQ(rate_text(1.7), "1.7000");
    EXPECT_EQ(rate_text(0.018512), "0.0185");
    EXPECT_EQ(rate_text(1234.56789), "1234.5679");
}

TEST(HomeInfoText, WeatherAndRatesParts) {
    // The map holds EUR before USD, yet the expected text starts with USD: the order follows
    // HOME_CURRS. RUB and TRY have no rate here and are left out.
    const auto usd_eur = rates({{"EUR", 1.845}, {"USD", 1.7}});
    // The two parts fail separately: weather of another city is dropped while the rates stay. The
    // bracketed range needs both the lowest and the highest temperature, and an unlisted code
    // still shows the degrees, with a thermometer and no description.
    struct Case {
        const char* what;
        std::shared_ptr<const HomeWeather> w;
        std::shared_ptr<const HomeRates> r;
        std::string weather, rates;
    } cases[] = {
        {"empty cache", nullptr, nullptr, "", ""},
        {"full", weather("Bakı", 12, 0, 8, 15), usd_eur,
         "☀️  Bakı: +12°  (+8° / +15°), açıq",
         "💱  USD 1.7000   EUR 1.8450  (Mərkəzi Bank)"},
        {"another city's weather", weather("Gəncə", 12, 0, 8, 15), usd_eur, "",
         "💱  USD 1.7000   EUR 1.8450  (Mərkəzi Bank)"},
        {"a code the table lacks", weather("Bakı", 12, 4, 8, 15), nullptr,
         "🌡  Bakı: +12°  (+8° / +15°)", ""},
        {"no lowest temperature", weather("Bakı", -0.3, 61, std::nullopt, 15), nullptr,
         "🌧  Bakı: -0°, yağış", ""},
        {"no highest temperature", weather("Bakı", 2.5, 61, 1, std::nullopt), nullptr,
         "🌧  Bakı: +2°, yağış", ""},
        {"none of the chosen codes", nullptr, rates({{"GBP", 2.2}}), "", ""},
    };
    for (const Case& c : cases) {
        HomeCache cache;
        cache.weather = c.w;
        cache.rates = c.r;
        const HomeInfoText got = home_info_parts(cache, "Bakı", HOME_CURRS);
        EXPECT_EQ(got.weather, c.weather) << c.what;
        EXPECT_EQ(got.rates, c.rates) << c.what;
    }
}

TEST(HomeInfoText, OneLineJoinsThePartsThatArePresent) {
    EXPECT_EQ((HomeInfoText{"☀️  Bakı: +12°", "💱  USD 1.7000  (Mərkəzi Bank)"}).line(),
              "☀️  Bakı: +12°      \u00b7      💱  USD 1.7000  (Mərkəzi Bank)");
    // With one part empty the separator goes too, so no dot or padding is left hanging.
    EXPECT_EQ((HomeInfoText{"☀️  Bakı: +12°", ""}).line(), "☀️  Bakı: +12°");
    EXPECT_EQ((HomeInfoText{"", "💱  USD 1.7000  (Mərkəzi Bank)"}).line(),
              "💱  USD 1.7000  (Mərkəzi Bank)");
    EXPECT_EQ((HomeInfoText{}).line(), "");
}

TEST(HomeInfoText, TheWindowsCacheAndTheDefaultCity) {
    varokan::testing::FakeContext ctx;  // no store: the city is Bakı
    ctx.screen_memory.home.cache.weather = weather("Bakı", 20, 3, std::nullopt, std::nullopt);
    ctx.screen_memory.home.cache.rates = rates({{"TRY", 0.05}, {"USD", 1.7}});
    // EUR is asked for but has no rate, so it is skipped without a gap.
    const HomeInfoText got = _home_info_text(ctx, {"TRY", "USD", "EUR"});
    EXPECT_EQ(got.weather, "☁️  Bakı: +20°, buludlu");
    EXPECT_EQ(got.rates, "💱  TRY 0.0500   USD 1.7000  (Mərkəzi Bank)");
}

}  // namespace
}  // namespace varokan::app
