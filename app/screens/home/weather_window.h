// The weather window "Hava proqnozu": today's weather of the shop's city in a large card
// (picture, temperature, description, felt temperature, humidity, wind, sunrise and sunset,
// and a button to choose the city) and below it up to seven day cards. It draws the home
// cache's weather entry as it stands when the window opens, makes no request of its own and
// does not follow later fetches; missing values have their own display, never an error.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/screens/home/home_cache.h"

namespace varokan::ui {
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// Opens the city picker for the home chips `host` (which stores the city and loads the
// weather for it again); `host` is null when those chips have ended meanwhile.
using CityPick = std::function<void(ui::Widget* host)>;

// A new weather window over the main window each call, sized and placed as the user left it
// (key "weather2", 960 × 540 at first). Its city button closes it and then runs `city_pick`
// with `host`. Returns the window.
ui::Toplevel* _home_weather_window(AppContext& ctx, ui::Widget* host, CityPick city_pick);

// ---- The window's texts, for its cards and their tests.

// `t` with its sign and no decimals, then "°": 2.5 → "+2°", 0 → "+0°", −0.3 → "-0°".
std::string wx_signed_deg(double t);
// A percentage or speed with no decimals and no sign: 64.4 → "64".
std::string wx_whole(double v);
// The details line under today's temperature: city, humidity, wind and sunrise–sunset, each
// only when known, joined by "   ·   ".
std::string wx_details_line(const HomeWeather& w);
// A day card's name and date: "Bu gün" for the first, else the short weekday of an ISO
// `date`, with "dd.mm"; a date that cannot be read gives itself and no date text.
std::pair<std::string, std::string> wx_day_title(const std::optional<std::string>& date,
                                                 bool today);

}  // namespace varokan::app
