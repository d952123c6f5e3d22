/*
 * Draws weather icons from simple shapes on a square canvas. Coordinates are design units from 0
 * to 100, which `wx_p` turns into canvas pixels. `weather_icon_kind` picks a kind from the code
 * and the night flag, the composition table names the shapes for it, and `WeatherPainter` paints
 * them one over another. `draw_weather_icon` scales the finished canvas to the wanted size, so an
 * icon has the same drawing at each size.
 */
#include "app/screens/home/weather_painting.h"

#include <cmath>
#include <functional>
#include <map>

#include "app/fixed_tables/tables.h"

namespace varokan::app {

namespace {

constexpr int WX_K = 4;              // canvas pixels per design unit
constexpr int WX_SIDE = 100 * WX_K;  // the canvas edge
constexpr double WX_PI = 3.14159265358979323846;

using Composition = std::function<void(WeatherPainter&)>;

// What each drawn kind paints, in order: later elements cover earlier ones.
const std::map<std::string, Composition>& compositions() {
    // Every kind that `weather_icon_kind` can return needs an entry, because the lookup throws for
    // a missing one.
    static const std::map<std::string, Composition> table = {
        {"sun", [](WeatherPainter& w) { w.sun(50, 50, 22); }},
        {"moon", [](WeatherPainter& w) { w.moon(50, 50, 26); }},
        {"sun_few",
         [](WeatherPainter& w) {
             w.sun(46, 44, 21);
             w.cloud(44, 52, 48);
         }},
        {"partly",
         [](WeatherPainter& w) {
             w.sun(36, 34, 17);
             w.cloud(18, 30, 72);
         }},
        {"moon_cloud",
         [](WeatherPainter& w) {
             w.moon(36, 34, 18);
             w.cloud(18, 30, 72);
         }},
        {"shower",
         [](WeatherPainter& w) {
             w.sun(36, 34, 17);
             w.cloud(18, 30, 72);
             // The middle drop starts 6 units lower, at 86, runs to 97, and its round foot reaches
             // 100, the canvas edge. A larger y would cut it off.
             w.drops({40, 56, 72}, 80, 3);
         }},
        {"moon_rain",
         [](WeatherPainter& w) {
             w.moon(36, 34, 18);
             w.cloud(18, 30, 72);
             w.drops({40, 56, 72}, 80, 3);
         }},
        {"cloud",
         [](WeatherPainter& w) {
             w.cloud(22, 14, 52, true);
             w.cloud(10, 30, 76);
         }},
        {"fog",
         [](WeatherPainter& w) {
             w.cloud(14, 10, 72);
             w.fog_bars();
         }},
        {"drizzle",
         [](WeatherPainter& w) {
             w.cloud(12, 8, 76);
             w.drops({34, 52, 70}, 66, 3);
         }},
        {"rain",
         [](WeatherPainter& w) {
             w.cloud(12, 8, 76);
             w.drops({28, 44, 60, 76}, 64, 4);
         }},
        {"rain_heavy",
         [](WeatherPainter& w) {
             w.cloud(12, 8, 76, true);
             w.drops({28, 44, 60, 76}, 64, 4, true);
         }},
        {"snow",
         [](WeatherPainter& w) {
             w.cloud(12, 8, 76);
             w.flakes({30, 50, 70}, 72);
         }},
        {"storm",
         [](WeatherPainter& w) {
             w.cloud(12, 6, 76, true);
             w.bolt();
             // The two drops stand on either side of the bolt, which spans 38 to 66.
             w.drops({26, 76}, 62, 2);
         }},
    };
    return table;
}

}  // namespace

// Cuts the fraction off instead of rounding: 42.2 units are 168.8 and give pixel 168.
int wx_p(double v) { return static_cast<int>(v * WX_K); }

// Night changes only the kinds whose picture has a sun. "sun_few" becomes the plain moon and loses
// its small cloud.
std::string weather_icon_kind(std::optional<int> code, bool night) {
    const std::string kind = code ? wx_kind(*code) : "cloud";
    if (!night) return kind;
    if (kind == "sun" || kind == "sun_few") return "moon";
    if (kind == "partly") return "moon_cloud";
    if (kind == "shower") return "moon_rain";
    return kind;
}

void WeatherPainter::disc(double x, double y, double r, Rgba c) {
    c_.ellipse(wx_p(x - r), wx_p(y - r), wx_p(x + r), wx_p(y + r), c);
}

void WeatherPainter::stroke(double x0, double y0, double x1, double y1, double width, Rgba c) {
    c_.line({static_cast<double>(wx_p(x0)), static_cast<double>(wx_p(y0))},
            {static_cast<double>(wx_p(x1)), static_cast<double>(wx_p(y1))}, wx_p(width), c);
}

// Eight rays, 45 degrees apart, start 6 units outside the disc and are 9 long. With a radius of 22
// they run from 28 to 37 units off the centre.
void WeatherPainter::sun(double cx, double cy, double r) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * WX_PI / 4;
        const double x0 = cx + std::cos(a) * (r + 6), y0 = cy + std::sin(a) * (r + 6);
        const double x1 = cx + std::cos(a) * (r + 15), y1 = cy + std::sin(a) * (r + 15);
        stroke(x0, y0, x1, y1, 5, SUN_O);
        // A radius of 2.5 is half the stroke's width, which rounds both ends of the ray.
        disc(x0, y0, 2.5, SUN_O);
        disc(x1, y1, 2.5, SUN_O);
    }
    disc(cx, cy, r, SUN_O);
    // The inner disc is 3 units smaller, so the first one stays visible as a rim.
    c_.ellipse(wx_p(cx - r + 3), wx_p(cy - r + 3), wx_p(cx + r - 3), wx_p(cy + r - 3), SUN);
}

// The crescent is what a second ellipse in `CLEAR`, moved right and up, leaves of the disc. For
// radius 26 at (50, 50) the disc spans 24 to 76 across and the cut 42.2 to 94.2. The compositions
// paint the moon before any cloud, so that the cut cannot fall on the cloud.
void WeatherPainter::moon(double cx, double cy, double r) {
    disc(cx, cy, r, MOON);
    c_.ellipse(wx_p(cx - r + 0.7 * r), wx_p(cy - r - 0.25 * r), wx_p(cx + r + 0.7 * r),
               wx_p(cy + r - 0.25 * r), CLEAR);
}

void WeatherPainter::drops(const std::vector<double>& xs, double y, size_t n, bool heavy) {
    const double len = heavy ? 15 : 11, width = heavy ? 6 : 5;
    // At most `n` drops are painted, however many positions are given; every second one hangs 6
    // units lower.
    for (size_t i = 0; i < xs.size() && i < n; ++i) {
        const double x = xs[i], yy = i % 2 == 0 ? y : y + 6;
        // The drop leans left: for x 28 and y 64 a light one runs from (32, 64) to (27, 75). The
        // ellipse after it is centred on that lower end.
        stroke(x + 4, yy, x - 1, yy + len, width, DROP);
        c_.ellipse(wx_p(x - 4), wx_p(yy + len - 3), wx_p(x + 2), wx_p(yy + len + 3), DROP);
    }
}

void WeatherPainter::flakes(const std::vector<double>& xs, double y) {
    for (size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i], yy = i % 2 == 0 ? y : y + 7;
        // Three strokes through the centre, 60 degrees apart, make six arms of 6 units each.
        for (int j = 0; j < 3; ++j) {
            const double t = j * WX_PI / 3, dx = 6 * std::cos(t), dy = 6 * std::sin(t);
            stroke(x - dx, yy - dy, x + dx, yy + dy, 3, SNOW);
        }
        disc(x, yy, 2, WHITE);
    }
}

void WeatherPainter::cloud(double x, double y, double w, bool dark) {
    const Rgba body = dark ? CL_DARK : CL, outline = dark ? CL_DARK_D : CL_D;
    // The boxes below are laid out for a width of 70 and scaled from there. With x 12 and w 76 the
    // body spans about 16.3 to 83.7, so `w` is a little more than the painted width.
    const double s = w / 70;
    struct Box {
        double x0, y0, x1, y1;
    };
    const Box puffs[3] = {{x + 4 * s, y + 22 * s, x + 30 * s, y + 46 * s},
                          {x + 16 * s, y + 4 * s, x + 50 * s, y + 38 * s},
                          {x + 38 * s, y + 14 * s, x + 66 * s, y + 42 * s}};
    const Box base{x + 4 * s, y + 30 * s, x + 66 * s, y + 46 * s};
    const double radius = 9 * s;
    // The outline pass widens every box by 2 units, whatever the cloud's size.
    for (const auto& [grow, colour] : {std::pair{2.0, outline}, std::pair{0.0, body}}) {
        // The whole outline is painted before any of the body; otherwise the rims of the puffs
        // would show inside the cloud.
        for (const Box& b : puffs)
            c_.ellipse(wx_p(b.x0 - grow), wx_p(b.y0 - grow), wx_p(b.x1 + grow), wx_p(b.y1 + grow),
                       colour);
        c_.rounded_rect(wx_p(base.x0 - grow), wx_p(base.y0 - grow), wx_p(base.x1 + grow),
                        wx_p(base.y1 + grow), wx_p(radius + grow), colour);
    }
}

void WeatherPainter::fog_bars() {
    const double tops[3] = {66, 77, 88};
    for (int i = 0; i < 3; ++i) {
        const double x0 = i % 2 == 0 ? 14 : 22, y = tops[i];
        // The corner radius of 3 is half the bar's height of 6, which gives round ends. The middle
        // bar is shifted 8 units to the right.
        c_.rounded_rect(wx_p(x0), wx_p(y), wx_p(x0 + 64), wx_p(y + 6), wx_p(3), CL_D);
    }
}

void WeatherPainter::bolt() {
    // The corners are listed in order around the outline; changing the order would make its edges
    // cross.
    const double units[7][2] = {{54, 52}, {38, 76}, {50, 76}, {42, 96},
                                {66, 68}, {53, 68}, {60, 52}};
    std::vector<CanvasPoint> points;
    for (const auto& u : units)
        points.push_back({static_cast<double>(wx_p(u[0])), static_cast<double>(wx_p(u[1]))});
    c_.polygon(points, BOLT);
}

RgbaCanvas weather_icon_canvas(std::optional<int> code, bool night) {
    RgbaCanvas canvas(WX_SIDE, WX_SIDE);
    WeatherPainter painter(canvas);
    // An exception from here reaches `_wx_img`, which then stores an empty image for the key.
    compositions().at(weather_icon_kind(code, night))(painter);
    return canvas;
}

ui::Pixels draw_weather_icon(std::optional<int> code, int size, bool night) {
    return weather_icon_canvas(code, night).scaled(size, size);
}

}  // namespace varokan::app
