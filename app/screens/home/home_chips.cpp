/*
 * Turns the home cache into chips in two steps: home_chip_specs decides texts, colours and order
 * without touching a widget, and _home_chips clears the host and draws those specs. Settings are
 * read and missing weather painters filled in before the specs are made, and each drawn chip
 * carries its own copy of the opener that fits its kind.
 */
#include "app/screens/home/home_chips.h"

#include <cmath>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/home/home_city.h"
#include "app/screens/home/home_info_text.h"
#include "app/screens/home/weather_icons.h"
#include "app/shell/screen_memory.h"
#include "store/text_fold.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

constexpr size_t CURRENCY_CHIPS = 4;
constexpr int CHIP_ICON_PX = 24;
// Rates closer than this count as unchanged.
constexpr double RATE_STEADY = 1e-9;

ChipSpec weather_chip(const HomeWeather& w, Look& look, const ChipWeatherLook& wx) {
    ChipSpec chip;
    chip.weather = true;
    std::string sub = w.city;
    // The day's range is added only when both ends are known; otherwise the city name stands
    // alone.
    if (w.min && w.max) sub += " · " + signed_degrees(*w.min) + "°/" + signed_degrees(*w.max) + "°";
    if (wx.img) chip.image = wx.img(w.code, CHIP_ICON_PX, w.night);
    if (wx.tint) {
        auto [acc, tint] = wx.tint(w.code);
        chip.border = acc;
        chip.fill = tint;
    }
    // This covers both a missing `img` painter and one that returned an empty image, so the chip
    // has either the icon or the code's symbol, not both.
    if (!chip.image) chip.parts.push_back({wmo(w.code).symbol, look._text(), false});
    chip.parts.push_back({signed_degrees(w.t) + "°", wx.tcolor ? wx.tcolor(w.t) : look._text(), true});
    chip.parts.push_back({sub, look._muted(), false});
    return chip;
}

ChipSpec currency_chip(const std::string& code, double v, const std::map<std::string, double>* prev,
                       Look& look) {
    ChipSpec chip;
    // Trimming removes the leading blank that would remain if fx_sym gives no text for the code.
    chip.parts.push_back({trim(fx_sym(code) + " " + code), look._muted(), false});
    chip.parts.push_back({rate_text(v), look._text(), true});
    if (prev) {
        const auto it = prev->find(code);
        // A currency that is absent from the previous day, or has a zero rate there, gets no
        // arrow. With 1.8300 before and 1.8321 now, d is 0.0021 and the arrow points up; equal
        // rates leave the chip with two parts.
        if (it != prev->end() && it->second != 0) {
            const double d = v - it->second;
            if (std::fabs(d) > RATE_STEADY)
                chip.parts.push_back(d > 0 ? ChipPart{"▲", COLOR_EMERALD, false}
                                           : ChipPart{"▼", COLOR_RED, false});
        }
    }
    return chip;
}

}  // namespace

std::vector<ChipSpec> home_chip_specs(const HomeCache& cache, const std::string& city,
                                      const std::vector<std::string>& currs, Look& look,
                                      const ChipWeatherLook& wx) {
    std::vector<ChipSpec> chips;
    // Each entry taken once: a chip never mixes an old record with a new one.
    const std::shared_ptr<const HomeWeather> weather = cache.weather;
    const std::shared_ptr<const HomeRates> rates = cache.rates;
    // After a change of city the cache may still hold the old city's weather, so the weather chip
    // stays away until a record for the new city arrives.
    if (weather && weather->city == city) chips.push_back(weather_chip(*weather, look, wx));
    if (!rates) return chips;
    // The pointer looks into the record that `rates` holds, so it stays valid for the whole loop.
    // An empty previous day is treated like none.
    const std::map<std::string, double>* prev =
        rates->prev && !rates->prev->empty() ? &*rates->prev : nullptr;
    // The limit counts positions in `currs`, not chips drawn. If the second of five codes has no
    // rate, the row shows the first, third and fourth, and the fifth does not move up.
    for (size_t i = 0; i < currs.size() && i < CURRENCY_CHIPS; ++i) {
        const auto it = rates->rates.find(currs[i]);
        if (it != rates->rates.end())
            chips.push_back(currency_chip(currs[i], it->second, prev, look));
    }
    return chips;
}

namespace {

// The window's weather icons, tints and temperature colours where `wx` gives none.
ChipWeatherLook window_weather_look(AppContext& ctx, ChipWeatherLook wx) {
    AppContext* c = &ctx;
    if (!wx.img) wx.img = [c](int code, int size, bool night) { return _wx_img(*c, code, size, night); };
    if (!wx.tint) wx.tint = [c](int code) { return _wx_tint(c->look(), code); };
    if (!wx.tcolor) wx.tcolor = [](double t) { return _wx_tcolor(t); };
    return wx;
}

}  // namespace

void _home_chips(AppContext& ctx, ui::Widget* host, const HomeChipOpeners& open,
                 const ChipWeatherLook& wx) {
    while (!host->children().empty()) host->children().back()->destroy();
    const std::vector<ChipSpec> chips = home_chip_specs(ctx.memory().home.cache, _home_city(ctx),
                                                        _home_currs(ctx), ctx.look(), window_weather_look(ctx, wx));
    for (const ChipSpec& chip : chips) {
        // The reference lasts only for this pass; the handler below captures the function itself
        // by value, so it does not depend on `open` after the call returns.
        const std::function<void(ui::Widget*)>& opener = chip.weather ? open.weather : open.fx;
        _home_chip(
            ctx.look(), host, chip.parts,
            [opener, host] {
                if (opener) opener(host);
            },
            chip.image, chip.border, chip.fill);
    }
}

}  // namespace varokan::app
