// The latest weather and central-bank rates of the home screens, kept in memory for the life
// of the main window and never saved. Every home host (the tile home page, the blank start
// screen, the weather window, the currency converter) reads the same cache.
//
// Each entry is replaced as a whole and never changed in place: a reader that took an entry
// keeps a complete one even after a fetch put a newer one in its place. Only the window thread
// writes the cache, from the finished records a background fetch hands back.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/widget_ref.h"
#include "app/screens/home/weather_icons.h"

namespace varokan::app {

// One forecast day, today first.
struct WeatherDay {
    std::optional<std::string> date;  // ISO date "2026-12-30", none when the service gave none
    int code = 0;                     // the day's WMO weather code, 0 when the service gave none
    std::optional<double> max, min;   // the day's highest and lowest temperature, °C
    std::optional<double> rain;       // the day's highest precipitation probability, %
    std::optional<double> wind;       // the day's highest wind speed, km/h
};

// The weather of one city as a fetch found it.
struct HomeWeather {
    std::string city;  // the name (a key of HOME_CITIES) it was fetched for
    double ts = 0;     // the fetch time, seconds since the epoch
    double t = 0;      // the current air temperature, °C
    // The current WMO code, raised by the current precipitation and today's rain chance.
    int code = 0;
    bool night = false;  // the service said it is not daytime at the city
    std::optional<double> min, max;         // today's lowest and highest temperature
    std::optional<double> feel, hum, wind;  // felt temperature, humidity %, wind km/h
    std::string rise, set;                  // today's sunrise and sunset "07:52", or ""
    std::vector<WeatherDay> days;           // one per forecast day, today first
};

// Manat for one unit of each currency of the bank's daily file (metals and SDR left out).
struct HomeRates {
    std::string date;                     // the day of the fetch, dd.mm.yyyy
    std::map<std::string, double> rates;  // code -> manat per unit
    std::map<std::string, std::string> names;           // code -> the bank's name for it
    std::optional<std::map<std::string, double>> prev;  // the previous bank day's rates
};

struct HomeCache {
    std::shared_ptr<const HomeWeather> weather;  // none until a fetch for some city succeeded
    std::shared_ptr<const HomeRates> rates;      // none until a rates fetch succeeded
    // When a fetch ended with a needed entry still missing (seconds since the epoch); a failed
    // refresh of an entry the cache holds leaves it unset.
    std::optional<double> fail_ts;
};

// What the main window keeps for the home screens: the cache and whether a fetch runs.
struct HomeMemory {
    HomeCache cache;
    bool fetching = false;
    // ----- The fetch's hand-off (home_fetch.h)
    // Ends with the window: a fetch or rate lookup that ends after the window closed finds it
    // expired and touches nothing.
    std::shared_ptr<int> life = std::make_shared<int>(0);

    // ----- The shop's notes -----
    // The blank start screen's notes card, set when that screen builds it; a change of a
    // note anywhere refills the card while it still exists (app/screens/home/notes_list.h).
    WidgetRef notes_box;
    // The weather icons painted so far (app/screens/home/weather_icons.h).
    WeatherIconCache wx_img_cache;
};

}  // namespace varokan::app
