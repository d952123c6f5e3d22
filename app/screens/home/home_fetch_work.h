// The background half of the home screens' weather and rates fetch: what it is given, the
// records it hands back, and the readers of the two replies.
//
// `home_fetch_work` runs on a worker thread: it reads only its inputs, asks the two web
// services through net/web_get.h and builds complete records. It never touches the home
// cache, the store or a widget: the window thread stores what it returns (home_fetch.h).
// Everything here is safe on any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/home/home_cache.h"
#include "store/record.h"

namespace pugi {
class xml_document;
}

namespace varokan::app {

// Fixed for the worker's whole run; taken on the window thread.
struct HomeFetchInputs {
    std::string city;  // a HOME_CITIES name
    double lat = 0, lon = 0;
    std::string today;  // the local day when the fetch started, dd.mm.yyyy
    bool need_weather = false;
    bool need_rates = false;
    std::string user_agent;     // "Varokan/<version>"
    std::string weather_url;    // the forecast service's origin
    std::string rates_pattern;  // the rates file's address, "{date}" for the day
};

// What the worker obtained; a half that failed leaves its record out.
struct HomeFetchOut {
    std::shared_ptr<const HomeWeather> weather;
    std::shared_ptr<const HomeRates> rates;
};

HomeFetchOut home_fetch_work(const HomeFetchInputs& in);

// The forecast request's path and query for a city.
std::string forecast_path(double lat, double lon);

// Element `i` of the series `k` of the forecast's daily block; null where the series is
// missing, empty or shorter (up to seven places past its end). Raises std::out_of_range
// further out.
Record daily_value(const Record& daily, const std::string& k, std::size_t i);
// Hours and minutes of a local date-time text, "2024-05-01T05:32" giving "05:32"; "" for
// null, for a non-text and for a text too short.
std::string clock_text(const Record& v);

// The weather record of a forecast reply for `city`, stamped `ts`; none when the reply has
// no current temperature that reads as a number.
std::optional<HomeWeather> weather_of_reply(const Record& reply, const std::string& city,
                                            double ts);

// The rates record of a daily file read on the day `today`: every currency with a rate
// (metals and SDR left out; a later entry of a code replaces an earlier one) and its name;
// none when no currency of the file has one.
std::optional<HomeRates> rates_of_file(const pugi::xml_document& doc, const std::string& today);
// Every entry of an earlier file with a rate, metals too.
std::map<std::string, double> prev_of_file(const pugi::xml_document& doc);

}  // namespace varokan::app
