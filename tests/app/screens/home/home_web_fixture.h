// A bare window over a shop store with a context of its own, the forecast service and the
// central bank's site as HTTPS servers on 127.0.0.1 under the test authority, the shop's
// settings pointing at them, and the clock pinned at 13.03.2026 12:00.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/screens/home/rates_file.h"
#include "app/shell/screen_memory.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_context.h"
#include "tests/app/window_fixture.h"
#include "tests/net/test_web_servers.h"

namespace varokan::app::home_testing {

// Today's file is not out yet; yesterday's and the day before's are.
inline const char* const RATES_12_03 = R"(<?xml version="1.0" encoding="UTF-8"?>
<ValCurs Date="12.03.2026" Name="12.03.2026 tarixinə məzənnələr">
 <ValType Type="Bank metalları"><Valute Code="XAU"><Nominal>1 t.u.</Nominal><Name>Qızıl</Name><Value>4400.1</Value></Valute></ValType>
 <ValType Type="Xarici valyutalar">
  <Valute Code="USD"><Nominal>1</Nominal><Name>1 ABŞ dolları</Name><Value>1.7</Value></Valute>
  <Valute Code="EUR"><Nominal>1</Nominal><Name>1 Avro</Name><Value>1,845</Value></Valute>
  <Valute Code="RUB"><Nominal>100</Nominal><Name>100 Rusiya rublu</Name><Value>1.8512</Value></Valute>
  <Valute Code="KZT"><Nominal>100</Nominal><Name>100 Qazaxıstan tengesi</Name></Valute>
 </ValType>
</ValCurs>)";
// The euro differs from the file of 12.03 (1.8391 against 1.845), so a test can tell which day was
// read. The rouble is quoted per 100, which makes one rouble 0.018601.
inline const char* const RATES_11_03 = R"(<ValCurs Date="11.03.2026"><ValType>
  <Valute Code="USD"><Nominal>1</Nominal><Value>1.7</Value></Valute>
  <Valute Code="EUR"><Nominal>1</Nominal><Value>1.8391</Value></Valute>
  <Valute Code="RUB"><Nominal>100</Nominal><Value>1.8601</Value></Valute>
</ValType></ValCurs>)";

// The forecast of a city: 12.4° and clear now, 8.1° to 15.2° today.
inline std::string forecast_json(double t = 12.4) {
    // Only the current temperature follows `t`; the daily range stays the same. The daily lists
    // run in parallel, so index 0 of each describes 13 March.
    Record r = {{"latitude", 40.41},
                {"current",
                 {{"temperature_2m", t},
                  {"weather_code", 0},
                  {"apparent_temperature", 10.9},
                  {"relative_humidity_2m", 62},
                  {"wind_speed_10m", 14.8},
                  {"precipitation", 0},
                  {"is_day", 1}}},
                {"daily",
                 {{"time", {"2026-03-13", "2026-03-14", "2026-03-15"}},
                  {"weather_code", {0, 61, 3}},
                  {"temperature_2m_max", {15.2, 13, 11.5}},
                  {"temperature_2m_min", {8.1, 7.6, 6}},
                  {"precipitation_probability_max", {5, 90, 40}},
                  {"wind_speed_10m_max", {22.1, 30, 18}},
                  {"sunrise", {"2026-03-13T06:52", "2026-03-14T06:50", "2026-03-15T06:49"}},
                  {"sunset", {"2026-03-13T18:41", "2026-03-14T18:42", "2026-03-15T18:43"}}}}};
    return r.dump();
}

// Gives each test its own store, context and pair of servers. A server must exist before its
// address can be written to the settings, and the store before either.
class HomeWebTest : public varokan::testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        // Pinned before the store and the context are made, so neither of them lives under the
        // real clock.
        set_fake_now(local_time(2026, 3, 13, 12, 0, 0));
        store = open_store("market");
        ctx = std::make_unique<varokan::testing::FakeContext>();
        ctx->store = store.get();
        weather = std::make_unique<varokan::testing::TestWebServer>("tls");
        bank = std::make_unique<varokan::testing::TestWebServer>("tls");
        store->set_meta(WEATHER_URL_KEY, weather->url());
        // The day put in place of {date} has to match the paths built by file(), such as
        // /currencies/12.03.2026.xml.
        store->set_meta(FX_RATES_URL_KEY, bank->url("/currencies/{date}.xml"));
        weather->serve("/v1/forecast", forecast_json(), "application/json");
        bank->serve(file("12.03.2026"), RATES_12_03);
        bank->serve(file("11.03.2026"), RATES_11_03);
    }
    void TearDown() override {
        // The context goes first, while the store it points to is still alive.
        ctx.reset();
        weather.reset();
        bank.reset();
        // The pinned time outlives the fixture object, so it is lifted here to keep it out of
        // later tests.
        set_fake_now(std::nullopt);
        BareWindowFixture::TearDown();
    }
    static std::string file(const std::string& day) { return "/currencies/" + day + ".xml"; }
    // Moves the pinned clock on by `s` seconds.
    static void later(double s) {
        // Calls add up, since each starts from the pinned time: later(60) twice gives 12:02:00.
        // Fractions of a second are kept as far as the system clock's tick allows.
        set_fake_now(now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 std::chrono::duration<double>(s)));
    }
    // Runs the event loop until `done` holds, for at most `ms`; `done` then.
    static bool run_until(const std::function<bool()>& done, int ms = 20000) {
        // Measured on the steady clock because the pinned one stands still, and a deadline on it
        // would never come.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            loop::settle();
            // The short sleep gives other threads time to work instead of spinning on the
            // condition.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more because the last pass may have fulfilled it just as the time ran out.
        // `done` must therefore bear being called repeatedly.
        return done();
    }
    HomeMemory& home() { return ctx->screen_memory.home; }
    // Also true at once when no fetch has begun, so start the fetch before calling this. False
    // means it was still running after 20 seconds.
    bool fetch_ended() {
        return run_until([this] { return !home().fetching; });
    }

    // Declared first so that it is destroyed last, after the context that points to it.
    std::unique_ptr<DataStore> store;
    std::unique_ptr<varokan::testing::FakeContext> ctx;
    std::unique_ptr<varokan::testing::TestWebServer> weather, bank;
};

}  // namespace varokan::app::home_testing
