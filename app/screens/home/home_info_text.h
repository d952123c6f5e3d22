// The weather and rate line of the home screens, written from the home cache: a weather part
// ("☀️  Bakı: +12°  (+8° / +15°), açıq") and a rates part ("💱  USD 1.7000   EUR 1.8450
// (Mərkəzi Bank)"), shown apart or joined into one line.
//
// Window thread only (it reads the shop's city setting).
#pragma once

#include <string>
#include <vector>

#include "app/screens/home/home_cache.h"

namespace varokan::app {

class AppContext;

struct HomeInfoText {
    std::string weather;  // "" when the cache holds no weather of the chosen city
    std::string rates;    // "" when the cache holds no rate of the chosen currencies
    // Both parts that are present, the weather first, joined by "      ·      ".
    std::string line() const;
};

// The parts for the cache of the window, its chosen city (meta `home_city`) and the home
// currencies `currs` in their order.
HomeInfoText _home_info_text(AppContext& ctx, const std::vector<std::string>& currs);
// The same from a given cache and city.
HomeInfoText home_info_parts(const HomeCache& cache, const std::string& city,
                             const std::vector<std::string>& currs);

// A temperature in whole degrees with its sign: nearest, a half to the even neighbour;
// "+" from zero up, "-" below zero even when it rounds to 0 (-0.3 gives "-0").
std::string signed_degrees(double t);
// A rate with exactly four decimals and a point: 1.7 gives "1.7000".
std::string rate_text(double rate);

}  // namespace varokan::app
