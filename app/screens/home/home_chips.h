// The row of home chips on the blank start screen: the current weather of the shop's city
// and the central bank's rate of up to four home currencies, each with an arrow for the
// change since the previous bank day. `_home_chips` empties its host and draws the row anew
// from the home cache: it does no network work and keeps nothing between calls. A press on
// the weather chip opens the weekly weather window, on any currency chip the converter;
// both are handed the host so that what they change can repaint the row.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/home/home_cache.h"
#include "app/screens/home/home_chip.h"
#include "ui/images.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
class Look;

// What the chips open, each given the chips host.
struct HomeChipOpeners {
    std::function<void(ui::Widget* host)> weather;
    std::function<void(ui::Widget* host)> fx;
};

// How the weather chip is coloured: the colour icon of a code (empty when none can be
// drawn: the code's emoji stands in), the (accent, card tint) pair of the weather, for the
// chip's border and fill, and the colour a temperature is written in. `_home_chips` fills
// a member left empty with the window's own (`_wx_img`, `_wx_tint`, `_wx_tcolor`);
// `home_chip_specs` takes it for no icon, the look's border and card colours and its text
// colour.
struct ChipWeatherLook {
    std::function<ui::ThemedImage(int code, int size, bool night)> img;
    std::function<std::pair<std::string, std::string>(int code)> tint;
    std::function<std::string(double t)> tcolor;
};

// What one chip shows, worked out apart from the widgets.
struct ChipSpec {
    std::vector<ChipPart> parts;
    ui::ThemedImage image;
    std::optional<std::string> border, fill;
    bool weather = false;  // the weather chip (else a currency chip)
};

// The chips of a cache in row order: the weather chip when the cache holds weather for
// `city`, then one chip per code among the first four of `currs` that the rates hold.
std::vector<ChipSpec> home_chip_specs(const HomeCache& cache, const std::string& city,
                                      const std::vector<std::string>& currs, Look& look,
                                      const ChipWeatherLook& wx);

// Destroys every child of `host` and draws the chips of the window's home cache into it,
// for the city and currencies the shop chose. Errors reach the caller.
void _home_chips(AppContext& ctx, ui::Widget* host, const HomeChipOpeners& open,
                 const ChipWeatherLook& wx = {});

}  // namespace varokan::app
