// The daily rates file: its address for a day, the rate read from it, and the fetch from a
// loopback server of the test's own within the time limit.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/screens/receiving/pdf_order/fx_rate.h"

namespace varokan::app {
namespace {

const char* const RATES_XML = R"(<?xml version="1.0" encoding="UTF-8"?>
<ValCurs Date="29.12.2026" Name="AZN məzənnələri">
 <ValType Type="Bank metalları"><Valute Code="XAU"><Nominal>1 t.u.</Nominal><Value>4400.1</Value></Valute></ValType>
 <ValType Type="Xarici valyutalar">
  <Valute Code="USD"><Nominal>1</Nominal><Name>1 ABŞ dolları</Name><Value>1.7</Value></Valute>
  <Valute Code="EUR"><Nominal>1</Nominal><Value>1,8523</Value></Valute>
  <Valute Code="JPY"><Nominal>100</Nominal><Value>1.1</Value></Valute>
  <Valute Code="TRY"><Nominal>1</Nominal><Value>0</Value></Valute>
 </ValType>
</ValCurs>)";

TEST(FxRates, TheRateOfACurrencyInTheFile) {
    struct Case {
        const char* code;
        std::optional<double> rate;
    } cases[] = {{"USD", 1.7}, {"EUR", 1.8523}, {"JPY", 0.011}, {"TRY", std::nullopt},
                 {"GBP", std::nullopt}, {"usd", std::nullopt}, {"XAU", std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<double> got = rate_in_rates_xml(RATES_XML, c.code);
        ASSERT_EQ(got.has_value(), c.rate.has_value()) << c.code;
        if (got) EXPECT_DOUBLE_EQ(*got, *c.rate) << c.code;
    }
    EXPECT_FALSE(rate_in_rates_xml("<ValCurs><Valute Code=\"USD\">", "USD"));
    EXPECT_FALSE(rate_in_rates_xml("", "USD"));
}

TEST(FxRates, TheAddressOfADay) {
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 5;
    EXPECT_EQ(fx_rates_address(FX_RATES_URL_DEFAULT, day), "https://www.cbar.az/currencies/05.01.2026.xml");
    EXPECT_EQ(fx_rates_address("http://h/{date}/{date}", day), "http://h/05.01.2026/05.01.2026");
    EXPECT_EQ(fx_rates_address("http://h/today.xml", day), "http://h/today.xml");
}

class RatesServer : public ::testing::Test {
  protected:
    void SetUp() override {
        server.Get("/rates.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(RATES_XML, "application/xml");
        });
        server.Get("/slow.xml", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 40 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            res.set_content(RATES_XML, "application/xml");
        });
        server.Get("/big.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 << 20, ' ') + RATES_XML, "application/xml");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void TearDown() override {
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
};

TEST_F(RatesServer, FetchedWithinTheLimitOrNone) {
    const std::optional<double> usd = fetch_fx_rate(url("/rates.xml"), "USD");
    ASSERT_TRUE(usd);
    EXPECT_DOUBLE_EQ(*usd, 1.7);
    EXPECT_FALSE(fetch_fx_rate(url("/rates.xml"), "GBP"));
    EXPECT_FALSE(fetch_fx_rate(url("/missing.xml"), "USD"));  // 404
    EXPECT_FALSE(fetch_fx_rate(url("/big.xml"), "USD"));      // larger than a megabyte
    for (const char* bad : {"file:///etc/passwd", "ftp://127.0.0.1/x", "127.0.0.1/rates.xml", "http://", ""})
        EXPECT_FALSE(fetch_fx_rate(bad, "USD")) << bad;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(fetch_fx_rate(url("/slow.xml"), "USD", std::chrono::milliseconds(300)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace varokan::app
