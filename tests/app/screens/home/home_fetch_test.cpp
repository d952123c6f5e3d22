// The home fetch under a real window against the test servers: the host painted at once
// and again when the fetch ends, what is asked when, the back-off after a failure, a
// stalled server that never holds up the window, and hosts and windows that end mid-fetch.
#include "app/screens/home/home_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "app/screens/home/home_info_text.h"
#include "store/editions.h"
#include "tests/app/screens/home/home_web_fixture.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app::home_testing {
namespace {

const std::vector<std::string> HOME_CURRS = {"USD", "EUR", "RUB", "TRY"};
const char* const BAKU_LINE = "☀️  Bakı: +12°  (+8° / +15°), açıq";
const char* const RATES_LINE = "💱  USD 1.7000   EUR 1.8450   RUB 0.0185  (Mərkəzi Bank)";

class HomeFetch : public HomeWebTest {
  protected:
    void SetUp() override {
        HomeWebTest::SetUp();
        label = window->make<ui::Label>(Record{{"text", "köhnə"}});
        rates_label = window->make<ui::Label>(Record{{"text", "köhnə"}});
        label->pack();
        rates_label->pack();
    }
    HomeInfoTarget text_target() {
        return HomeInfoTarget{WidgetRef{label, label->path()}, nullptr,
                              WidgetRef{rates_label, rates_label->path()},
                              [] { return HOME_CURRS; }};
    }
    void load() { _home_info_load(*ctx, text_target()); }
    std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    int requests() { return weather->all_hits() + bank->all_hits(); }

    ui::Label* label = nullptr;
    ui::Label* rates_label = nullptr;
};

TEST_F(HomeFetch, PaintsAtOnceThenFillsTheCacheFromBothServices) {
    load();
    // Painted from the empty cache before any answer.
    EXPECT_EQ(text(label), "");
    EXPECT_EQ(text(rates_label), "");
    EXPECT_TRUE(home().fetching);
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(text(label), BAKU_LINE);
    EXPECT_EQ(text(rates_label), RATES_LINE);

    const HomeCache& cache = home().cache;
    ASSERT_TRUE(cache.weather && cache.rates);
    EXPECT_EQ(cache.weather->city, "Bakı");
    EXPECT_EQ(cache.weather->ts, home_now_s());
    EXPECT_EQ(cache.weather->days.size(), 3u);
    EXPECT_EQ(cache.weather->rise, "06:52");
    // Today's file is missing: yesterday's rates, dated today, and the day before's as the
    // previous.
    EXPECT_EQ(cache.rates->date, "13.03.2026");
    EXPECT_EQ(cache.rates->names.at("RUB"), "Rusiya rublu");
    EXPECT_FALSE(cache.rates->rates.count("XAU"));
    EXPECT_FALSE(cache.rates->rates.count("KZT"));  // listed without a value: no rate
    ASSERT_TRUE(cache.rates->prev);
    EXPECT_DOUBLE_EQ(cache.rates->prev->at("EUR"), 1.8391);
    EXPECT_FALSE(cache.fail_ts);
    EXPECT_EQ(bank->hits(file("13.03.2026")), 1);
    EXPECT_EQ(bank->hits(file("12.03.2026")), 1);
    EXPECT_EQ(bank->hits(file("11.03.2026")), 1);
    EXPECT_EQ(weather->hits("/v1/forecast"), 1);
    EXPECT_EQ(weather->last_agent(), "Varokan/" + app_version("market"));
    EXPECT_EQ(bank->last_agent(), "Varokan/" + app_version("market"));
}

TEST_F(HomeFetch, AsksOnlyForWhatIsMissingOrStale) {
    load();
    ASSERT_TRUE(fetch_ended());
    const int rates_asked = bank->all_hits();
    struct Step {
        double later_s;
        bool fetches;
    } steps[] = {
        {0, false}, {29 * 60, false}, {60, false} /* exactly 1800 s: still fresh */, {1, true}};
    for (const Step& s : steps) {
        later(s.later_s);
        const int before = weather->hits("/v1/forecast");
        load();
        EXPECT_EQ(home().fetching, s.fetches) << s.later_s;
        ASSERT_TRUE(fetch_ended());
        EXPECT_EQ(weather->hits("/v1/forecast") - before, s.fetches ? 1 : 0) << s.later_s;
    }
    EXPECT_EQ(bank->all_hits(), rates_asked);  // the rates stay today's

    // Another city: its coordinates are asked at once, although the weather is recent.
    std::string asked;
    std::mutex m;
    weather->on("/v1/forecast", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(m);
        asked = req.get_param_value("latitude") + "," + req.get_param_value("longitude");
        res.set_content(forecast_json(-0.3), "application/json");
    });
    store->set_meta("home_city", "  Şəki ");
    load();
    EXPECT_EQ(text(label), "");  // Bakı's weather is not Şəki's
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(asked, "41.19,47.17");
    EXPECT_EQ(text(label), "☀️  Şəki: -0°  (+8° / +15°), açıq");

    // The next day needs the rates again.
    later(24 * 3600);
    const int bank_before = bank->all_hits();
    load();
    ASSERT_TRUE(fetch_ended());
    EXPECT_GT(bank->all_hits(), bank_before);
    EXPECT_EQ(home().cache.rates->date, "14.03.2026");
}

TEST_F(HomeFetch, AFailureBacksOffForTenMinutes) {
    weather->status("/v1/forecast", 500);
    bank->status(file("12.03.2026"), 404);
    bank->status(file("11.03.2026"), 404);
    load();
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(bank->all_hits(), 5);  // today and four days before
    ASSERT_TRUE(home().cache.fail_ts);
    EXPECT_EQ(*home().cache.fail_ts, home_now_s());
    EXPECT_EQ(text(label), "");

    weather->serve("/v1/forecast", forecast_json(), "application/json");
    bank->serve(file("12.03.2026"), RATES_12_03);
    const int before = requests();
    later(599);
    load();
    EXPECT_FALSE(home().fetching);
    EXPECT_EQ(requests(), before);
    later(1);
    load();
    EXPECT_TRUE(home().fetching);
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(text(label), BAKU_LINE);
    EXPECT_EQ(text(rates_label), RATES_LINE);

    // A failed refresh of weather the cache holds (of the former city) stamps nothing: the
    // next call tries again at once.
    const double stamp = *home().cache.fail_ts;
    weather->status("/v1/forecast", 503);
    store->set_meta("home_city", "Quba");
    load();
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(*home().cache.fail_ts, stamp);
    const int forecasts = weather->hits("/v1/forecast");
    load();
    EXPECT_TRUE(home().fetching);
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(weather->hits("/v1/forecast"), forecasts + 1);
}

TEST_F(HomeFetch, HalvesFailApartOnBadReplies) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool weather_kept, rates_kept;
    } cases[] = {
        {"an endless forecast", [this] { weather->endless("/v1/forecast"); }, false, true},
        {"a forecast that is not JSON",
         [this] { weather->serve("/v1/forecast", "<html>", "text/html"); }, false, true},
        {"a rates file that is not XML: earlier days are not tried",
         [this] { bank->serve(file("13.03.2026"), "{\"USD\": 1.7}"); }, true, false},
        {"an endless rates file", [this] { bank->endless(file("13.03.2026")); }, true, false},
        {"today's file moved to a plain address",
         [this] { bank->redirect(file("13.03.2026"), "http://127.0.0.1:9/13.03.2026.xml"); }, true,
         false},
        {"today's file moved on the same site",
         [this] { bank->redirect(file("13.03.2026"), file("12.03.2026")); }, true, true},
    };
    for (const Case& c : cases) {
        home() = HomeMemory{};
        weather->serve("/v1/forecast", forecast_json(), "application/json");
        bank->status(file("13.03.2026"), 404);
        c.arrange();
        const int yesterday = bank->hits(file("12.03.2026"));
        load();
        ASSERT_TRUE(fetch_ended()) << c.what;
        EXPECT_EQ(bool(home().cache.weather), c.weather_kept) << c.what;
        EXPECT_EQ(bool(home().cache.rates), c.rates_kept) << c.what;
        EXPECT_EQ(bool(home().cache.fail_ts), !(c.weather_kept && c.rates_kept)) << c.what;
        if (!c.rates_kept) EXPECT_EQ(bank->hits(file("12.03.2026")), yesterday) << c.what;
    }
}

TEST_F(HomeFetch, AStalledServerNeverHoldsUpTheWindow) {
    weather->stall("/v1/forecast");
    load();
    // The window thread keeps serving its events while the forecast does not answer.
    std::atomic<int> ticks{0};
    std::function<void()> tick = [&] {
        ++ticks;
        if (home().fetching) window->after(20, tick);
    };
    window->after(20, tick);
    const auto started = std::chrono::steady_clock::now();
    loop::run_for(1000);
    EXPECT_TRUE(home().fetching);
    EXPECT_GE(ticks.load(), 20);
    // At the forecast's 8 s limit the weather half gives up; the rates still come.
    ASSERT_TRUE(fetch_ended());
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, std::chrono::milliseconds(6500));
    EXPECT_LT(took, std::chrono::milliseconds(12000));
    EXPECT_FALSE(home().cache.weather);
    EXPECT_TRUE(home().cache.rates);
    EXPECT_TRUE(home().cache.fail_ts);
    EXPECT_EQ(text(label), "");
    EXPECT_EQ(text(rates_label), RATES_LINE);
    loop::run_for(60);  // the last tick, which arms no other
}

TEST_F(HomeFetch, HostsAndWindowsThatEndMidFetch) {
    // A slow forecast: the fetch ends well after the host and then the window are gone.
    weather->on("/v1/forecast", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        res.set_content(forecast_json(), "application/json");
    });
    load();
    rates_label->destroy();
    loop::run_for(100);
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(text(label), BAKU_LINE);  // the rates label is skipped

    const HomeInfoTarget gone{
        WidgetRef{label, label->path()}, nullptr, {}, [] { return HOME_CURRS; }};
    label->destroy();
    home() = HomeMemory{};
    _home_info_load(*ctx,
                    gone);  // the host is gone already: nothing painted, the cache still filled
    ASSERT_TRUE(fetch_ended());
    EXPECT_TRUE(home().cache.weather);

    // The window (its context and memory) ends while the worker waits for the forecast.
    auto host = window->make<ui::Label>();
    ctx->screen_memory.home = HomeMemory{};
    const int before = weather->hits("/v1/forecast");
    _home_info_load(*ctx, HomeInfoTarget{WidgetRef{host, host->path()}, nullptr, {}, nullptr});
    ASSERT_TRUE(ctx->screen_memory.home.fetching);
    ctx.reset();
    host->destroy();
    loop::run_for(1500);  // the worker ends meanwhile; its hand-off finds nothing to touch
    EXPECT_EQ(weather->hits("/v1/forecast"), before + 1);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(HomeFetch, AChipsHostIsRebuiltInsteadOfWritten) {
    auto holder = window->make<ui::Label>(Record{{"text", "çiplər"}});
    int rebuilt = 0;
    _home_info_load(*ctx, HomeInfoTarget{WidgetRef{holder, holder->path()},
                                         [&] {
                                             ++rebuilt;
                                             EXPECT_EQ(bool(home().cache.rates), rebuilt > 1);
                                         },
                                         {},
                                         nullptr});
    EXPECT_EQ(rebuilt, 1);  // at once, from the empty cache
    ASSERT_TRUE(fetch_ended());
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(text(holder), "çiplər");
    // A repaint that raises leaves the host as it was and reaches nobody.
    _home_info_set(
        *ctx,
        HomeInfoTarget{
            WidgetRef{holder, holder->path()}, [] { throw std::runtime_error("x"); }, {}, nullptr});
    EXPECT_EQ(text(holder), "çiplər");
}

}  // namespace
}  // namespace varokan::app::home_testing

namespace varokan::app::home_testing {
namespace {

// The weather label and its rates label after a fetch, and the one-line form, in the light
// and the dark look.
class HomeFetchPictures : public HomeWebTest {};

TEST_F(HomeFetchPictures, TheLineInLightAndDark) {
    for (const std::string mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        home() = HomeMemory{};
        window->configure(Record{{"fg_color", look._bg()}});
        window->geometry("900x200+0+0");
        auto card =
            window->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
        card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 16}});
        auto w = card->make<ui::Label>(
            Record{{"font", Record{{"size", 15}}}, {"text_color", look._text()}});
        auto r = card->make<ui::Label>(
            Record{{"font", Record{{"size", 13}}}, {"text_color", look._muted()}});
        auto one = card->make<ui::Label>(
            Record{{"font", Record{{"size", 12}}}, {"text_color", look._text()}});
        for (ui::Widget* l : {static_cast<ui::Widget*>(w), static_cast<ui::Widget*>(r),
                              static_cast<ui::Widget*>(one)})
            l->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", 6}});
        _home_info_load(*ctx, HomeInfoTarget{WidgetRef{w, w->path()}, nullptr,
                                             WidgetRef{r, r->path()}, [] { return HOME_CURRS; }});
        ASSERT_TRUE(fetch_ended());
        one->configure(Record{{"text", _home_info_text(*ctx, HOME_CURRS).line()}});
        EXPECT_EQ(text_of(w->cget("text")), BAKU_LINE);
        loop::screenshot("home_info_line_" + mode);
        card->destroy();
    }
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::home_testing
