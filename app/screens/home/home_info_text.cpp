/*
 * Formats the cached weather and rates as display text without fetching anything.
 * `_home_info_text` resolves the chosen city and hands the window's cache to `home_info_parts`,
 * which writes each part on its own; `line` then joins them.
 */
#include "app/screens/home/home_info_text.h"

#include <cmath>
#include <cstdio>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"

namespace varokan::app {

namespace {

constexpr const char* LINE_GAP = "      \u00b7      ";

std::string home_weather_part(const HomeWeather& w) {
    const WmoRow row = wmo(w.code);
    std::string out = row.symbol + "  " + w.city + ": " + signed_degrees(w.t) + "°";
    // The range needs both ends; with only one known the bracket is left out.
    if (w.min && w.max)
        out += "  (" + signed_degrees(*w.min) + "° / " + signed_degrees(*w.max) + "°)";
    if (!row.text.empty()) out += ", " + row.text;
    return out;
}

std::string home_rates_part(const HomeRates& r, const std::vector<std::string>& currs) {
    std::string items;
    // The order comes from `currs`, not from the map, and a currency without a rate is passed
    // over. If none has one, the part is empty, with no symbol or source name left standing alone.
    for (const std::string& code : currs) {
        const auto it = r.rates.find(code);
        if (it == r.rates.end()) continue;
        if (!items.empty()) items += "   ";
        items += code + " " + rate_text(it->second);
    }
    return items.empty() ? "" : "💱  " + items + "  (Mərkəzi Bank)";
}

}  // namespace

std::string HomeInfoText::line() const {
    if (weather.empty()) return rates;
    if (rates.empty()) return weather;
    return weather + LINE_GAP + rates;
}

std::string signed_degrees(double t) {
    const double r = std::nearbyint(t);  // the default rounding: a half to the even neighbour
    char buf[32];
    // The sign comes from `t` before rounding and the digits from the absolute value, so a minus
    // is never written twice: -2.6 gives "-3".
    std::snprintf(buf, sizeof buf, "%s%.0f", t < 0 ? "-" : "+", std::fabs(r));
    return buf;
}

std::string rate_text(double rate) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", rate);
    return buf;
}

HomeInfoText home_info_parts(const HomeCache& cache, const std::string& city,
                             const std::vector<std::string>& currs) {
    HomeInfoText out;
    // After a change of city the old record is hidden until weather for the new one is stored.
    if (cache.weather && cache.weather->city == city)
        out.weather = home_weather_part(*cache.weather);
    if (cache.rates && !cache.rates->rates.empty())
        out.rates = home_rates_part(*cache.rates, currs);
    return out;
}

HomeInfoText _home_info_text(AppContext& ctx, const std::vector<std::string>& currs) {
    // The name from the city table is compared with the cached record, so both must use the same
    // spelling.
    const std::string city = home_city_of(text_of(ctx._get_meta("home_city", ""))).name;
    return home_info_parts(ctx.memory().home.cache, city, currs);
}

}  // namespace varokan::app
