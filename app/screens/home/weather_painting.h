// The colour weather pictures: sun, moon, clouds, rain drops, snowflakes, fog bars and
// lightning, painted for a WMO weather code by day or by night. Each picture is painted on a
// 400 × 400 transparent canvas (a 100 × 100 design square at four pixels a unit) with hard
// edges, shapes replacing what lies under them, and reduced to the asked size with the
// Lanczos filter, which alone smooths the edges. The same picture serves light and dark.
//
// Pure computation, no state: every picture has its own canvas and painter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/kits/rgba_canvas.h"
#include "ui/images.h"

namespace varokan::app {

// Design units to canvas pixels on the 4× canvas: v × 4 cut toward zero.
int wx_p(double v);

// The drawn composition of a code: its kind (`cloud` for no code or one the table lacks),
// with `sun` and `sun_few` turned into `moon`, `partly` into `moon_cloud` and `shower` into
// `moon_rain` by night.
std::string weather_icon_kind(std::optional<int> code, bool night);

// The element painters of the weather pictures, bound to one canvas. Arguments are design
// units; every coordinate and width goes through `wx_p` on its own, after the whole
// expression in units has been worked out.
class WeatherPainter {
  public:
    static constexpr Rgba SUN{255, 196, 46, 255}, SUN_O{255, 140, 30, 255},
        MOON{250, 226, 140, 255}, DROP{56, 160, 255, 255}, SNOW{170, 220, 255, 255},
        CL{236, 242, 249, 255}, CL_D{176, 188, 202, 255}, CL_DARK{150, 164, 182, 255},
        CL_DARK_D{110, 124, 142, 255}, BOLT{255, 210, 50, 255}, WHITE{255, 255, 255, 255},
        CLEAR{0, 0, 0, 0};

    explicit WeatherPainter(RgbaCanvas& canvas) : c_(canvas) {}

    // A sun of body radius r with eight rays and an orange rim 3 units wide.
    void sun(double cx, double cy, double r);
    // A crescent: the disc, then the same disc moved by (0.7 r, −0.25 r) erased.
    void moon(double cx, double cy, double r);
    // One drop for each of the first n of `xs` hanging from y, every second one 6 lower.
    void drops(const std::vector<double>& xs, double y, size_t n = 3, bool heavy = false);
    // One snowflake centred at each of `xs` at height y, every second one 7 lower.
    void flakes(const std::vector<double>& xs, double y);
    // A cloud `w` units wide (designed 70 wide) with its design origin at (x, y), outlined
    // 2 units all round; darker with `dark`.
    void cloud(double x, double y, double w, bool dark = false);
    // The three fog bars and the lightning bolt of their compositions.
    void fog_bars();
    void bolt();

  private:
    void disc(double x, double y, double r, Rgba c);
    void stroke(double x0, double y0, double x1, double y1, double width, Rgba c);
    RgbaCanvas& c_;
};

// The 400 × 400 canvas of a picture, painted and not yet reduced.
RgbaCanvas weather_icon_canvas(std::optional<int> code, bool night = false);
// The picture of `code`, size × size pixels with a transparent background.
ui::Pixels draw_weather_icon(std::optional<int> code, int size = 64, bool night = false);

}  // namespace varokan::app
