// The look of every weather display: the colour weather icon of a code (painted once per
// kind, size and night flag and then handed out again), the accent colour and card tint of
// the weather in the current theme, and the colour a temperature is written in.
//
// Window thread only: the icons are widget-set images, the tint asks the look for the theme.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "store/record.h"
#include "ui/images.h"

namespace varokan::app {

class AppContext;
class Look;

// The window's weather icons, one entry per (kind of the code, size, night) for the window's
// life; an entry without picture means painting failed and is not tried again.
struct WeatherIconCache {
    using Key = std::tuple<std::string, int, bool>;
    std::map<Key, ui::ThemedImage> entries;
    // Paints one picture (code, side in pixels, night); the weather drawer unless a test
    // puts another in. A throw counts as no picture.
    std::function<ui::Pixels(std::optional<int>, int, bool)> paint;
};

// The icon of `code` (none: no code) shown at size × size, painted at twice that size with
// one picture for both appearances; an empty image when none can be made, and the caller
// then shows the weather's emoji. Codes of one kind share one image.
ui::ThemedImage _wx_img(AppContext& ctx, std::optional<int> code, int size, bool night = false);

// (accent colour, card tint) of the weather of `code`, the tint for the theme in force.
std::pair<std::string, std::string> _wx_tint(const Look& look, std::optional<int> code);

// The colour of the temperature `t` in °C: a number or a decimal text (blanks around
// allowed); null or anything else gives the dark theme's muted text colour.
std::string _wx_tcolor(const Record& t);
std::string _wx_tcolor(std::optional<double> t);
inline std::string _wx_tcolor(double t) { return _wx_tcolor(std::optional<double>(t)); }

}  // namespace varokan::app
