/*
 * Supplies the picture and colours for showing weather. A weather code is first reduced to a kind,
 * which selects both the tint row and the cache entry, so codes of one kind look alike. Pictures
 * are painted on first request and kept in the home memory, failures included. Temperature colours
 * depend on the number alone.
 */
#include "app/screens/home/weather_icons.h"

#include <cmath>
#include <exception>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/home/weather_painting.h"
#include "app/shell/screen_memory.h"

namespace varokan::app {

namespace {

struct WxTintRow {
    const char* accent;
    const char* dark;
    const char* light;
};

// A kind not named here, "cloud" included, gets the grey row.
const WxTintRow& wx_tint_row(const std::string& kind) {
    static const WxTintRow sunny{"#F5A524", "#2A2310", "#FFF5DC"};
    static const WxTintRow wet{"#3BA0FF", "#0F2236", "#E6F2FF"};
    static const WxTintRow snowy{"#8CCBFF", "#14233A", "#EEF7FF"};
    static const WxTintRow stormy{"#A78BFA", "#1D1733", "#F1ECFF"};
    static const WxTintRow grey{"#8FA6C0", "#18212B", "#EEF3F8"};
    if (kind == "sun" || kind == "sun_few") return sunny;
    if (kind == "drizzle" || kind == "rain" || kind == "rain_heavy" || kind == "shower") return wet;
    if (kind == "snow") return snowy;
    if (kind == "storm") return stormy;
    return grey;
}

// A missing code counts as "cloud", as it does in `weather_icon_kind`, so the tint and the picture
// agree.
std::string kind_of(std::optional<int> code) { return code ? wx_kind(*code) : "cloud"; }

}  // namespace

ui::ThemedImage _wx_img(AppContext& ctx, std::optional<int> code, int size, bool night) {
    WeatherIconCache& cache = ctx.memory().home.wx_img_cache;
    const WeatherIconCache::Key key{kind_of(code), size, night};
    // A stored empty image is a hit as well, which keeps a failed painting from being repeated at
    // each redraw.
    if (auto hit = cache.entries.find(key); hit != cache.entries.end()) return hit->second;
    ui::ThemedImage image;
    try {
        // For a size of 40 the picture is painted 80 pixels wide and shown at 40.
        const ui::Pixels picture = cache.paint ? cache.paint(code, 2 * size, night)
                                               : draw_weather_icon(code, 2 * size, night);
        image = ui::ThemedImage::from_pixels(picture, size, size);
    } catch (const std::exception&) {
        // No picture for this key while the window lives; the weather keeps its emoji.
    }
    cache.entries.emplace(key, image);
    return image;
}

std::pair<std::string, std::string> _wx_tint(const Look& look, std::optional<int> code) {
    const WxTintRow& row = wx_tint_row(kind_of(code));
    return {row.accent, look._is_dark() ? row.dark : row.light};
}

std::string _wx_tcolor(std::optional<double> t) {
    // NaN would fail all the comparisons below and come out as the hottest colour.
    if (!t || !std::isfinite(*t)) return COLOR_TEXT_MUTED_DARK;
    const double v = *t;
    // Each bound belongs to the cooler band: 20 is still green, 20.5 is yellow.
    if (v <= 0) return "#60A5FA";
    if (v <= 10) return "#38BDF8";
    if (v <= 20) return "#34D399";
    if (v <= 28) return "#FBBF24";
    if (v <= 34) return "#FB923C";
    return "#EF4444";
}

std::string _wx_tcolor(const Record& t) {
    if (!t.is_number() && !t.is_string()) return _wx_tcolor(std::nullopt);
    // Text that is no number becomes NaN here and so ends in the muted colour.
    return _wx_tcolor(std::optional<double>(number_of(t, NAN)));
}

}  // namespace varokan::app
