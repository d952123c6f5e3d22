// The central bank's daily rates file: its address for a day, the rate of one currency, the
// rates record the home fetch keeps and the previous day's rates; and the forecast reply's
// readers. Outside input, so hostile entries are among the cases.
#include "app/screens/home/rates_file.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "app/screens/home/home_fetch_work.h"
#include "store/clock.h"

namespace varokan::app {
namespace {

// Apart from the good entries, most have one oddity: a decimal comma, a zero or empty nominal, a
// missing value, a word for a number, a value too large for a double, no code. USD appears twice
// with different rates, so that a reader taking the first entry can be told from one where the
// last wins.
const char* const RATES_XML = R"(<?xml version="1.0" encoding="UTF-8"?>
<ValCurs Date="29.12.2026" Name="AZN məzənnələri">
 <ValType Type="Bank metalları"><Valute Code="XAU"><Nominal>1 t.u.</Nominal><Value>4400.1</Value></Valute></ValType>
 <ValType Type="Xarici valyutalar">
  <Valute Code="USD"><Nominal>1</Nominal><Name>1 ABŞ dolları</Name><Value>1.7</Value></Valute>
  <Valute Code="EUR"><Nominal>1</Nominal><Value>1,8523</Value></Valute>
  <Valute Code="JPY"><Nominal>100</Nominal><Name>100 Yaponiya yeni</Name><Value>1.1</Value></Valute>
  <Valute Code="TRY"><Nominal>1</Nominal><Value>0</Value></Valute>
  <Valute Code="RUB"><Nominal>100</Nominal><Value>1,8512</Value></Valute>
  <Valute Code="GEL"><Nominal>0</Nominal><Value>0.63</Value></Valute>
  <Valute Code="CHF"><Nominal></Nominal><Value>2.1</Value></Valute>
  <Valute Code="KZT"><Nominal>500</Nominal></Valute>
  <Valute Code="UAH"><Nominal>1</Nominal><Value>abc</Value></Valute>
  <Valute Code="INR"><Nominal>bir</Nominal><Value>2</Value></Valute>
  <Valute Code="EGP"><Nominal>1</Nominal><Value>1e400</Value></Valute>
  <Valute Code="SDR"><Nominal>1</Nominal><Value>2.3</Value></Valute>
  <Valute><Nominal>1</Nominal><Value>9</Value></Valute>
  <Valute Code="USD"><Nominal>1</Nominal><Value>1.75</Value></Valute>
 </ValType>
</ValCurs>)";

// A pugixml document owns its nodes and cannot be copied, only moved out. A failed read is
// recorded but does not stop the caller, which then works on whatever was parsed.
pugi::xml_document parsed(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(read_rates_file(xml, doc));
    return doc;
}

// A rate is the value divided by the nominal: JPY is 1.1 / 100 = 0.011. A zero or empty nominal
// counts as one (GEL, CHF), and "1 t.u." is read as one too, while "bir" rules INR out. Of the two
// USD entries the first is taken. Codes match by exact case, and an empty code must not find the
// entry that has none.
TEST(FxRates, TheRateOfACurrencyInTheFile) {
    const pugi::xml_document doc = parsed(RATES_XML);
    struct Case {
        const char* code;
        std::optional<double> rate;
    } cases[] = {
        {"USD", 1.7},          {"EUR", 1.8523},       {"JPY", 0.011},        {"RUB", 0.018512},
        {"GEL", 0.63},         {"CHF", 2.1},          {"XAU", 4400.1},       {"SDR", 2.3},
        {"TRY", std::nullopt}, {"KZT", std::nullopt}, {"UAH", std::nullopt}, {"INR", std::nullopt},
        {"EGP", std::nullopt}, {"GBP", std::nullopt}, {"usd", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<double> got = rate_in_rates_file(doc, c.code);
        // Fatal, so the line below cannot dereference an empty rate on one side when the two
        // disagree.
        ASSERT_EQ(got.has_value(), c.rate.has_value()) << c.code;
        if (got) EXPECT_DOUBLE_EQ(*got, *c.rate) << c.code;
    }
    // Unclosed tags and an empty reply are both refused at reading, before a rate is looked up.
    pugi::xml_document broken;
    EXPECT_FALSE(read_rates_file("<ValCurs><Valute Code=\"USD\">", broken));
    EXPECT_FALSE(read_rates_file("", broken));
}

TEST(FxRates, TheAddressOfADay) {
    // A one-digit day and month, so a missing leading zero would show in the address.
    const std::string day =
        day_text(Day{std::chrono::year{2026}, std::chrono::month{1}, std::chrono::day{5}});
    EXPECT_EQ(fx_rates_address(FX_RATES_URL_DEFAULT, day),
              "https://www.cbar.az/currencies/05.01.2026.xml");
    // The mark is replaced wherever it occurs, not just once, and an address without it is used as
    // it stands.
    EXPECT_EQ(fx_rates_address("http://h/{date}/{date}", day), "http://h/05.01.2026/05.01.2026");
    EXPECT_EQ(fx_rates_address("http://h/today.xml", day), "http://h/today.xml");
}

// The text has to be a number from end to end, apart from outer spaces, with a point or a comma.
// The words nan and inf and the form 0x10 are refused although strtod would accept them. Zero
// passes here; it is the rate lookup that turns a zero value, as for TRY, into no rate.
TEST(FxRates, NumbersOfTheFile) {
    struct Case {
        const char* text;
        std::optional<double> n;
    } cases[] = {{"1.7", 1.7},
                 {" 1,7 ", 1.7},
                 {"100", 100},
                 {"0", 0},
                 {"", std::nullopt},
                 {"  ", std::nullopt},
                 {"1.7x", std::nullopt},
                 {"1 7", std::nullopt},
                 {"nan", std::nullopt},
                 {"inf", std::nullopt},
                 {"1e999", std::nullopt},
                 {"0x10", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(file_number(c.text), c.n) << c.text;
}

TEST(FxRates, TheHomeRatesRecordLeavesMetalsAndUnreadableEntriesOut) {
    // The document is a temporary that dies at the end of this statement, so nothing in the record
    // may point into it. The date passed in is kept, not the 29.12.2026 written in the file.
    const std::optional<HomeRates> r = rates_of_file(parsed(RATES_XML), "30.12.2026");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->date, "30.12.2026");
    // Six codes remain. SDR is dropped although it stands among the currencies, so the section of
    // the file is not what decides. USD is 1.75, from the later entry, where the single lookup
    // gives 1.7.
    const std::map<std::string, double> want = {{"USD", 1.75},     {"EUR", 1.8523}, {"JPY", 0.011},
                                                {"RUB", 0.018512}, {"GEL", 0.63},   {"CHF", 2.1}};
    // With equal sizes and each wanted code found, no extra code can hide in the record.
    ASSERT_EQ(r->rates.size(), want.size());
    for (const auto& [code, rate] : want) EXPECT_DOUBLE_EQ(r->rates.at(code), rate) << code;
    EXPECT_EQ(r->names.at("USD"),
              "USD");  // the later USD entry, without a name, replaced the first
    // The leading count is cut from "100 Yaponiya yeni"; the rate is already for one unit, so the
    // count would mislead.
    EXPECT_EQ(r->names.at("JPY"), "Yaponiya yeni");
    EXPECT_EQ(r->names.at("EUR"), "EUR");  // no name in the file
    EXPECT_FALSE(r->names.count("XAU"));

    // The previous day's rates keep metals and SDR, unlike the home record, but still drop an
    // entry whose value is zero.
    const std::map<std::string, double> prev = prev_of_file(parsed(RATES_XML));
    EXPECT_DOUBLE_EQ(prev.at("XAU"), 4400.1);
    EXPECT_DOUBLE_EQ(prev.at("SDR"), 2.3);
    EXPECT_FALSE(prev.count("TRY"));

    // When no usable rate is left the result is empty, not a record with an empty table, so
    // callers can test it directly.
    EXPECT_FALSE(rates_of_file(
        parsed("<ValCurs><Valute Code=\"XAU\"><Value>1</Value></Valute></ValCurs>"), "x"));
    // A Date alone is not enough: without a Valute element the answer is false. With one it is
    // true at whatever depth and under any root, even if the element is empty.
    EXPECT_FALSE(valute_flags(parsed("<ValCurs Date=\"29.12.2026\"><ValType/></ValCurs>")));
    EXPECT_TRUE(valute_flags(parsed("<a><b><c><Valute/></c></b></a>")));
}

// A list reads as if eight nulls followed it. "time" has two entries, so 2 to 9 give null and 10
// throws. A key that is empty, missing or not a list starts from nothing: 7 is still null and 8
// throws. The request asks for seven days, so short lists stay inside this margin.
TEST(HomeForecast, DailyValuesAndClockTexts) {
    const Record daily =
        Record::parse(R"({"time": ["2024-05-01", "2024-05-02"], "sunrise": [], "x": 5})");
    EXPECT_EQ(daily_value(daily, "time", 1), "2024-05-02");
    EXPECT_TRUE(daily_value(daily, "time", 3).is_null());
    EXPECT_TRUE(daily_value(daily, "time", 9).is_null());
    EXPECT_THROW(daily_value(daily, "time", 10), std::out_of_range);
    for (const char* k : {"sunrise", "missing", "x"})
        EXPECT_TRUE(daily_value(daily, k, 7).is_null()) << k;
    EXPECT_THROW(daily_value(daily, "missing", 8), std::out_of_range);

    // Up to five characters after the T are taken, which drops the seconds; a shorter rest is
    // returned as it is.
    EXPECT_EQ(clock_text("2024-05-01T05:32"), "05:32");
    EXPECT_EQ(clock_text("2024-05-01T05:32:10"), "05:32");
    EXPECT_EQ(clock_text("2024-05-01T0"), "0");
    for (const Record& v :
         {Record(), Record(""), Record("2024-05-01"), Record("2024-05-01T"), Record(5)})
        EXPECT_EQ(clock_text(v), "") << v.dump();
}

Record forecast(const Record& current, const Record& daily) {
    return Record{{"current", current}, {"daily", daily}};
}

TEST(HomeForecast, TheWeatherRecordAndItsCorrectedCode) {
    // Uneven on purpose: the second day's weather code is null and sunset has one entry fewer than
    // the other lists.
    const Record daily = {{"time", {"2026-03-13", "2026-03-14"}},
                          {"weather_code", {63, nullptr}},
                          {"temperature_2m_max", {15.2, 16}},
                          {"temperature_2m_min", {8.1, 9}},
                          {"precipitation_probability_max", {85, 10}},
                          {"wind_speed_10m_max", {20.5, 12}},
                          {"sunrise", {"2026-03-13T06:52", "2026-03-14T06:50"}},
                          {"sunset", Record::array({"2026-03-13T18:41"})}};
    // The temperature arrives as text and must still be read as the number 12.4.
    const Record cur = {{"temperature_2m", "12.4"},     {"weather_code", 2},
                        {"precipitation", 0},           {"is_day", 0},
                        {"apparent_temperature", 10.5}, {"relative_humidity_2m", 70},
                        {"wind_speed_10m", 14.2}};
    const std::optional<HomeWeather> w = weather_of_reply(forecast(cur, daily), "Bakı", 1000.5);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->city, "Bakı");
    EXPECT_EQ(w->ts, 1000.5);
    EXPECT_EQ(w->t, 12.4);
    EXPECT_EQ(w->code, 63);  // dry now, but rain is almost sure today
    EXPECT_TRUE(w->night);
    EXPECT_EQ(w->min, 8.1);
    EXPECT_EQ(w->max, 15.2);
    EXPECT_EQ(w->feel, 10.5);
    EXPECT_EQ(w->hum, 70);
    EXPECT_EQ(w->rise, "06:52");
    EXPECT_EQ(w->set, "18:41");
    ASSERT_EQ(w->days.size(), 2u);
    EXPECT_EQ(w->days[1].date, "2026-03-14");
    // The null code of the second day becomes 0 and the day is kept.
    EXPECT_EQ(w->days[1].code, 0);
    EXPECT_EQ(w->days[1].rain, 10);
    EXPECT_EQ(w->days[1].wind, 12);

    // Precipitation now lifts a dry code: 0.3 gives 51 and 0.5 gives 61, while 95 stays as it is.
    // Without precipitation the day's code replaces the current one from a probability of 85; at
    // 84 the current code 2 stays. Unreadable amounts count as none, a missing code as 0, and the
    // text "45" is accepted as a code.
    struct Case {
        Record code, pr, day_code, day_rain;
        int want;
    } cases[] = {
        {3, 0.3, 1, 0, 51},    {3, 0.5, 1, 0, 61}, {2, 0, 63, 85, 63},
        {2, 0, 63, 84, 2},     {61, 0, 0, 0, 61},  {2, "x", 63, nullptr, 2},
        {nullptr, 0, 1, 0, 0}, {95, 3, 1, 0, 95},  {"45", -1, 71, 90, 71},
    };
    for (const Case& c : cases) {
        // Only three daily lists are given, so these cases also need the absent ones to be
        // tolerated.
        const Record d = {{"time", Record::array({"2026-03-13"})},
                          {"weather_code", Record::array({c.day_code})},
                          {"precipitation_probability_max", Record::array({c.day_rain})}};
        const std::optional<HomeWeather> got = weather_of_reply(
            forecast({{"temperature_2m", 1}, {"weather_code", c.code}, {"precipitation", c.pr}}, d),
            "Bakı", 0);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->code, c.want)
            << c.code << " " << c.pr << " " << c.day_code << " " << c.day_rain;
    }
}

// The current temperature is the one required value. A reply of the wrong shape, such as a list, a
// bare number or a "current" that is not an object, gives no record and must not throw.
TEST(HomeForecast, ARecordNeedsACurrentTemperature) {
    for (const char* reply :
         {R"({"daily": {"time": ["2026-03-13"]}})", R"({"current": {"temperature_2m": "warm"}})",
          R"({"current": {"temperature_2m": null}})", R"({"current": 5})", "[]", "7"})
        EXPECT_FALSE(weather_of_reply(Record::parse(reply), "Bakı", 0)) << reply;
    // With nothing but a temperature the rest stays empty, and a missing is_day is taken as
    // daytime.
    const std::optional<HomeWeather> bare =
        weather_of_reply(Record::parse(R"({"current": {"temperature_2m": -3}})"), "Quba", 0);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->rise, "");
    EXPECT_FALSE(bare->min);
    EXPECT_FALSE(bare->night);
    EXPECT_TRUE(bare->days.empty());
}

// std::to_string would write 39.600000 here. The time zone belongs in the request because
// clock_text cuts the sunrise and sunset hours out of the reply without converting them.
TEST(HomeForecast, TheRequestPathWritesCoordinatesInShortestForm) {
    EXPECT_EQ(forecast_path(39.6, 48.98),
              "/v1/forecast?latitude=39.6&longitude=48.98&current=temperature_2m,weather_code,"
              "apparent_temperature,relative_humidity_2m,wind_speed_10m,precipitation,is_day&daily="
              "weather_code,"
              "temperature_2m_max,temperature_2m_min,precipitation_probability_max,wind_speed_10m_"
              "max,sunrise,"
              "sunset&timezone=Asia%2FBaku&forecast_days=7");
}

}  // namespace
}  // namespace varokan::app
