// The rate of one currency for the currency tools: from the home cache at once, else from the
// bank's files in the background, handed back on the window thread.
#include "app/screens/home/fx_rates.h"

#include <gtest/gtest.h>

#include "tests/app/screens/home/home_web_fixture.h"

namespace varokan::app::home_testing {
namespace {

class FxRate : public HomeWebTest {
  protected:
    // The answer for `code`, and whether it came before `_fx_rate` returned.
    struct Answer {
        bool given = false, at_once = false;
        std::optional<double> rate;
    };
    Answer ask(const std::string& code) {
        auto a = std::make_shared<Answer>();
        bool returned = false;
        _fx_rate(*ctx, code, [a, &returned](std::optional<double> rate) {
            a->given = true;
            a->at_once = !returned;
            a->rate = rate;
        });
        returned = true;
        run_until([a] { return a->given; });
        return *a;
    }
    void cache_rates(std::map<std::string, double> r) {
        auto rates = std::make_shared<HomeRates>();
        rates->date = "13.03.2026";
        rates->rates = std::move(r);
        home().cache.rates = rates;
    }
};

TEST_F(FxRate, TheManatAndCachedRatesAnswerAtOnce) {
    cache_rates({{"USD", 1.7}, {"EUR", 0}});
    struct Case {
        const char* code;
        double rate;
    } cases[] = {{"AZN", 1.0}, {"", 1.0}, {"USD", 1.7}};
    for (const Case& c : cases) {
        const Answer a = ask(c.code);
        EXPECT_TRUE(a.given && a.at_once) << c.code;
        EXPECT_EQ(a.rate, c.rate) << c.code;
    }
    EXPECT_EQ(bank->all_hits(), 0);
    // A cached 0 is no rate: the files are asked, in the background.
    const Answer eur = ask("EUR");
    EXPECT_TRUE(eur.given);
    EXPECT_FALSE(eur.at_once);
    EXPECT_EQ(eur.rate, 1.845);
    EXPECT_EQ(bank->all_hits(), 2);  // today's is missing, yesterday's has it
}

TEST_F(FxRate, TheFilesOfFiveDaysAtMost) {
    bank->serve(
        file("10.03.2026"),
        R"(<ValCurs><Valute Code="GEL"><Nominal>1</Nominal><Value>0,6312</Value></Valute></ValCurs>)");
    bank->serve(file("09.03.2026"), "not xml");
    struct Case {
        const char* code;
        std::optional<double> rate;
        int requests;
    } cases[] = {
        {"RUB", 0.018512, 2},
        {"XAU", 4400.1, 2},        // the cache never holds metals: always the files
        {"GEL", 0.6312, 4},        // the first file that lists it, an older day's
        {"usd", std::nullopt, 5},  // codes match exactly
        {"KZT", std::nullopt, 5},  // listed without a value: no rate, never 0
        {"GBP", std::nullopt, 5},
    };
    for (const Case& c : cases) {
        const int before = bank->all_hits();
        const Answer a = ask(c.code);
        ASSERT_TRUE(a.given) << c.code;
        EXPECT_EQ(a.rate.has_value(), c.rate.has_value()) << c.code;
        if (a.rate && c.rate) EXPECT_DOUBLE_EQ(*a.rate, *c.rate) << c.code;
        EXPECT_EQ(bank->all_hits() - before, c.requests) << c.code;
    }
    EXPECT_FALSE(home().cache.rates);  // a fetched rate is not kept
}

TEST_F(FxRate, AWindowClosedBeforeTheAnswerGetsNoCall) {
    bank->on(file("13.03.2026"), [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        res.status = 404;
    });
    bool called = false;
    _fx_rate(*ctx, "USD", [&called](std::optional<double>) { called = true; });
    ctx.reset();
    loop::run_for(1500);
    EXPECT_FALSE(called);
    EXPECT_EQ(bank->hits(file("12.03.2026")), 1);  // the worker went on and ended by itself
}

}  // namespace
}  // namespace varokan::app::home_testing
