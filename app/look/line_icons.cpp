// The one-colour line icons of the menus and the till. Each kind has one drawing on a
// 72 × 72 canvas: shapes are painted with hard pixel edges (a pixel is in a shape when
// its centre is), in one colour, replacing what lies under them, and the canvas is then
// scaled to the asked size with a three-lobe Lanczos filter, which gives the small
// picture its smooth edges. The window keeps every picture it made, and every failure,
// under its key for its whole life.
#include "app/look/line_icons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "app/kits/rgba_canvas.h"
#include "app/main_window.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {

namespace {

constexpr int N = 72;  // the canvas edge
constexpr double PI = 3.14159265358979323846;

// Holds either a pixel name or a position on the continuous axis, half a pixel apart; `centre`
// turns the first into the second. Some drawings also use it as a plain pair of numbers in a loop.
struct Pt {
    double x, y;
};
// A box given by the pixels of its two corners, both inside the shape.
struct Box {
    double x0, y0, x1, y1;
};

// Points name pixels: the point (x, y) is the centre of pixel x, y. A box covers its
// corner pixels whole, from x0 to x1 + 1 on the continuous axis.
Pt centre(Pt p) { return {p.x + 0.5, p.y + 0.5}; }

// The point is moved to the nearest place in the box shrunk by the radius, and the distance
// between the two is compared with the radius. Along the straight sides only one coordinate
// differs; near a corner this becomes the test for a quarter circle.
bool in_round_rect(double x, double y, double l, double t, double r, double b, double rad) {
    if (x < l || x > r || y < t || y > b) return false;
    // The radius is held between 0 and half the shorter side. This lets callers pass a negative
    // radius for square corners, and it keeps the bounds of the two clamps below in order. A box
    // turned inside out has already been refused above, since no point lies in it.
    rad = std::max(0.0, std::min({rad, (r - l) / 2, (b - t) / 2}));
    const double cx = std::clamp(x, l + rad, r - rad), cy = std::clamp(y, t + rad, b - rad);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad;
}

bool in_ellipse(double x, double y, double l, double t, double r, double b) {
    const double rx = (r - l) / 2, ry = (b - t) / 2;
    // A box without width or height holds no point. `in_ring` relies on this when a small ellipse
    // leaves no room for a hole.
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x - (l + r) / 2) / rx, dy = (y - (t + b) / 2) / ry;
    return dx * dx + dy * dy <= 1;
}

double segment_distance(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The nearest point is kept on the segment by clamping t to 0..1. When both ends coincide t is
    // 0, which avoids a division by zero and gives the distance to that point.
    const double t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside a segment's band of `width`, centred on it, with flat ends. The band is closed
// on one side and open on the other, so that it is exactly `width` pixels across.
bool in_band(Pt p, Pt a, Pt b, double width) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) return false;
    const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
    const double across = ((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
    // Example: the line from (24, 24) to (48, 24) with width 6 covers rows 22 to 27, six in all.
    // Drawn from right to left it would cover rows 21 to 26, so the order of the points decides
    // which side gets the extra row.
    return along >= 0 && along <= len && across >= -width / 2 && across < width / 2;
}

// Even-odd inside test of a closed polygon.
bool in_polygon(const std::vector<Pt>& poly, Pt p) {
    bool in = false;
    // Counts the edges that a ray going right from the point crosses. An edge counts only when its
    // ends lie on different sides of the ray by the same strict test, so a shared corner is not
    // counted twice, and a level edge is skipped before the division by its height.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

double edge_distance(const std::vector<Pt>& poly, Pt p) {
    double d = 1e9;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        d = std::min(d, segment_distance(p, poly[j], poly[i]));
    return d;
}

// The 72 × 72 drawing surface: one coverage bit per pixel (the icon has one colour).
class LineCanvas {
  public:
    LineCanvas() : on_(N * N, 0) {}

    // The four primitives, all with outlines 6 pixels wide.
    void rr(Box b, double r = 8, bool clear_inside = false) {
        // The clearing must come before the outline. It wipes the whole shape, border included,
        // and the outline is then painted over the emptied place.
        if (clear_inside)
            paint([&](Pt p) { return in_round_rect(p.x, p.y, b.x0, b.y0, b.x1 + 1, b.y1 + 1, r); },
                  false);
        // The outline is the outer shape without the same shape moved in by the stroke width. The
        // inner radius shrinks by that width as well, from 8 to 2, so the stroke stays even round
        // the corners; an outer radius of 4 gives -2, which counts as 0.
        paint([&](Pt p) {
            return in_round_rect(p.x, p.y, b.x0, b.y0, b.x1 + 1, b.y1 + 1, r) &&
                   !in_round_rect(p.x, p.y, b.x0 + W, b.y0 + W, b.x1 + 1 - W, b.y1 + 1 - W, r - W);
        });
    }
    // One polyline with rounded joints at its inner points and flat ends.
    void ln(std::vector<Pt> pts, double width = W) {
        for (Pt& q : pts) q = centre(q);
        paint([&](Pt p) {
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                if (in_band(p, pts[i], pts[i + 1], width)) return true;
            // The bands of two segments leave a wedge open on the outer side of a bend, and a disc
            // as wide as the stroke fills it. The first and last points get no disc, so the ends
            // stay flat and a line of two points has no joint.
            for (size_t i = 1; i + 1 < pts.size(); ++i)
                if (std::hypot(p.x - pts[i].x, p.y - pts[i].y) <= width / 2) return true;
            return false;
        });
    }
    // The radius counts pixels on both sides of the middle one, so the shape is 2r + 1 pixels
    // across: centre 36 and radius 28 cover pixels 8 to 64.
    void circ(double cx, double cy, double r, bool filled = false) {
        if (filled)
            paint(
                [&](Pt p) { return in_ellipse(p.x, p.y, cx - r, cy - r, cx + r + 1, cy + r + 1); });
        else
            ellipse({cx - r, cy - r, cx + r, cy + r});
    }
    // The part of the ring of `b` from angle a to angle b, clockwise on screen (0 at
    // 3 o'clock), cut straight across at both ends.
    void arc(Box b, double from, double to) {
        const double cx = (b.x0 + b.x1 + 1) / 2, cy = (b.y0 + b.y1 + 1) / 2;
        const double rx = (b.x1 + 1 - b.x0) / 2, ry = (b.y1 + 1 - b.y0) / 2;
        // Brings the span into the range above 0 up to 360. Equal angles give a full turn, not an
        // empty arc.
        double span = to - from;  // 270 -> 90 runs through 0: half a turn
        while (span <= 0) span += 360;
        span = std::min(span, 360.0);
        paint([&](Pt p) {
            if (!in_ring(p, b)) return false;
            // Dividing by the two radii makes the angle that of a circle stretched to the box, so
            // 180 to 360 is exactly the upper half of a flat ellipse too. The y axis points down,
            // which is why angles grow clockwise.
            double a = std::atan2((p.y - cy) / ry, (p.x - cx) / rx) * 180 / PI;
            // Measures the angle onward from the start, in 0 to 360. For an arc from 270 to 90,
            // the point at 3 o'clock gives -270 and then 90, inside the span of 180; the point at
            // 9 o'clock gives -90 and then 270, outside.
            a = std::fmod(std::fmod(a - from, 360) + 360, 360);
            return a <= span;
        });
    }

    // Shapes drawn directly in the icon colour.
    void ellipse(Box b) {
        paint([&](Pt p) { return in_ring(p, b); });
    }
    void polygon(std::vector<Pt> pts, bool filled) {
        for (Pt& q : pts) q = centre(q);
        paint([&](Pt p) {
            const double d = edge_distance(pts, p);
            // The corners are pixel centres, so the shape is widened by half a pixel to cover the
            // corner pixels. The outline then reaches 5.5 inward from the edge, which with the
            // outer half makes 6 pixels.
            const bool inside = in_polygon(pts, p) || d <= 0.5;
            return inside && (filled || d <= W - 0.5);
        });
    }
    void rect(Box b) { rrect(b, 0); }
    void rrect(Box b, double r) {
        paint([&](Pt p) { return in_round_rect(p.x, p.y, b.x0, b.y0, b.x1 + 1, b.y1 + 1, r); });
    }

    // The canvas scaled to `size` × `size`, every covered pixel in `c`.
    ui::Pixels scaled(const ui::Rgb& c, int size) const {
        // Scales in two passes, first along the rows and then down the columns. One set of weights
        // serves both, because the canvas and the result are square: for each target position it
        // gives the first source pixel and the weights from there on.
        const auto weights = lanczos_weights(N, size);
        std::vector<double> rows(static_cast<size_t>(N) * size, 0.0);  // N rows of `size` columns
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < size; ++x) {
                const auto& [lo, w] = weights[x];
                double v = 0;
                for (size_t k = 0; k < w.size(); ++k)
                    v += w[k] * on_[y * N + lo + static_cast<int>(k)];
                rows[static_cast<size_t>(y) * size + x] = v;
            }
        ui::Pixels out(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const auto& [lo, w] = weights[y];
                double v = 0;
                for (size_t k = 0; k < w.size(); ++k)
                    v += w[k] * rows[static_cast<size_t>(lo + k) * size + x];
                // A Lanczos filter has negative lobes, so the sum can fall below 0 or rise above 1
                // beside a hard edge. A value of 1.05 gives 268 and is cut to 255; without the
                // clamp the byte would wrap round.
                const long alpha = std::clamp(std::lround(v * 255), 0L, 255L);
                if (alpha == 0) continue;  // untouched pixels stay (0, 0, 0, 0)
                unsigned char* px = out.at(x, y);
                // The colour is written at full strength and the edge smoothing lives in the alpha
                // value alone.
                px[0] = static_cast<unsigned char>(c.r), px[1] = static_cast<unsigned char>(c.g);
                px[2] = static_cast<unsigned char>(c.b), px[3] = static_cast<unsigned char>(alpha);
            }
        return out;
    }

    static constexpr double W = 6;  // the stroke width of outlines and lines

  private:
    // Sets (or clears) every pixel whose centre lies in the shape.
    template <class Inside>
    void paint(Inside inside, bool on = true) {
        // Visits only canvas pixels, so a shape may reach past the edge and the rest is simply not
        // drawn. The test gets pixel centres, which is why shapes add 1 to the far side of a box.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                if (inside(Pt{x + 0.5, y + 0.5})) on_[y * N + x] = on ? 1 : 0;
    }
    // The outline of the ellipse inscribed in `b`, lying inside the box.
    static bool in_ring(Pt p, Box b) {
        // The hole is the ellipse of the box moved in by the stroke width on each side. A box of
        // 12 pixels or less in one direction leaves no hole, and the ring is then a solid ellipse.
        const double l = b.x0, t = b.y0, r = b.x1 + 1, bt = b.y1 + 1;
        return in_ellipse(p.x, p.y, l, t, r, bt) &&
               !in_ellipse(p.x, p.y, l + W, t + W, r - W, bt - W);
    }
    std::vector<unsigned char> on_;
};

using Drawing = std::function<void(LineCanvas&)>;

const std::vector<std::pair<std::string, Drawing>>& drawings() {
    using C = LineCanvas;
    // The first text of a row is the kind that `draw_nav_icon` looks for, and the row order is the
    // order of `line_icon_kinds`. Each drawing starts on an empty canvas, and its shapes add to
    // one another in the order written, unless one clears its inside first.
    static const std::vector<std::pair<std::string, Drawing>> table = {
        {"dashboard",
         [](C& c) {
             for (auto [x, y] : {Pt{8, 8}, Pt{40, 8}, Pt{8, 40}, Pt{40, 40}})
                 c.rr({x, y, x + 24, y + 24}, 6);
         }},
        {"pos",
         [](C& c) {
             c.ln({{6, 12}, {16, 12}, {24, 46}, {58, 46}, {65, 20}, {19, 20}});
             c.circ(28, 58, 5, true), c.circ(54, 58, 5, true);
         }},
        {"history",
         [](C& c) {
             c.rr({14, 6, 58, 66}, 8);
             for (double y : {24, 36, 48}) c.ln({{24, y}, {48, y}});
         }},
        {"shifts",
         [](C& c) {
             c.circ(36, 36, 28), c.ln({{36, 18}, {36, 36}, {50, 44}});
         }},
        {"products",
         [](C& c) {
             c.polygon({{14, 26}, {58, 26}, {62, 66}, {10, 66}}, false);
             c.arc({24, 8, 48, 40}, 180, 360);
         }},
        {"receiving",
         [](C& c) {
             c.ln({{36, 6}, {36, 40}}), c.ln({{22, 27}, {36, 41}, {50, 27}});
             c.ln({{8, 40}, {8, 62}, {64, 62}, {64, 40}});
         }},
        {"whmove",
         [](C& c) {
             c.ln({{10, 24}, {58, 24}}), c.ln({{46, 12}, {58, 24}, {46, 36}});
             c.ln({{62, 50}, {14, 50}}), c.ln({{26, 38}, {14, 50}, {26, 62}});
         }},
        {"inventory",
         [](C& c) {
             c.polygon({{36, 6}, {64, 20}, {64, 52}, {36, 66}, {8, 52}, {8, 20}}, false);
             c.ln({{8, 20}, {36, 34}, {64, 20}}), c.ln({{36, 34}, {36, 66}});
         }},
        {"stockdocs",
         [](C& c) {
             c.rr({12, 12, 60, 66}, 8), c.rr({24, 4, 48, 18}, 4);
             for (double y : {34, 46}) c.ln({{22, y}, {50, y}});
         }},
        {"suppliers",
         [](C& c) {
             c.rr({12, 10, 60, 66}, 4);
             for (double x : {22, 42})
                 for (double y : {20, 34}) c.rect({x, y, x + 8, y + 8});
             c.rect({31, 50, 41, 66});
         }},
        {"customers",
         [](C& c) {
             // The box of the arc ends at row 78, below the canvas, but from 180 to 360 only its
             // upper half is painted, rows 38 to 58. Other kinds draw shoulders in the same way.
             c.circ(26, 22, 11), c.arc({6, 38, 46, 78}, 180, 360);
             c.circ(50, 24, 9), c.arc({38, 40, 70, 74}, 200, 360);
         }},
        {"expenses",
         [](C& c) {
             c.rr({6, 16, 66, 62}, 10), c.rr({40, 30, 66, 48}, 6), c.circ(50, 39, 2, true);
         }},
        {"safe",
         [](C& c) {
             c.rr({10, 30, 62, 66}, 8), c.arc({20, 6, 52, 46}, 180, 360);
             c.ln({{20, 26}, {20, 32}}), c.ln({{52, 26}, {52, 32}}), c.circ(36, 47, 4, true);
         }},
        {"reports",
         [](C& c) {
             c.ln({{8, 64}, {66, 64}});
             for (auto [x, t] : {Pt{12, 36}, Pt{30, 18}, Pt{48, 28}})
                 c.rrect({x, t, x + 12, 58}, 3);
         }},
        // The front sheet is cleared inside first, so the back sheet shows only above and
        // to the right of it.
        {"documents",
         [](C& c) {
             c.rr({20, 4, 62, 54}, 7), c.rr({10, 16, 52, 66}, 7, true);
         }},
        {"audit",
         [](C& c) {
             c.ellipse({4, 18, 68, 54}), c.circ(36, 36, 9, true);
         }},
        {"users",
         [](C& c) {
             c.circ(36, 22, 13), c.arc({12, 40, 60, 88}, 180, 360);
         }},
        {"settings",
         [](C& c) {
             for (int i = 0; i < 8; ++i) {
                 const double a = i * 45 * PI / 180;
                 // Eight strokes, one every 45 degrees, run from 22 to 31 pixels from the middle.
                 // They start on the edge of the ring drawn below, so the two join without a gap.
                 c.ln({{36 + 22 * std::cos(a), 36 + 22 * std::sin(a)},
                       {36 + 31 * std::cos(a), 36 + 31 * std::sin(a)}});
             }
             c.circ(36, 36, 22), c.circ(36, 36, 8);
         }},
        {"service",
         [](C& c) {
             c.ln({{14, 58}, {44, 28}}), c.circ(50, 22, 13);
         }},
        {"models",
         [](C& c) {
             // `ln` does not close its line, so the triangle names its first point again at the
             // end.
             c.circ(36, 14, 7), c.ln({{36, 21}, {36, 28}}),
                 c.ln({{36, 28}, {6, 52}, {66, 52}, {36, 28}});
         }},
        {"gy_promos",
         [](C& c) {
             c.polygon({{8, 8}, {38, 8}, {66, 36}, {38, 64}, {8, 34}}, false);
             c.circ(24, 24, 3, true), c.ln({{30, 46}, {48, 28}}), c.circ(46, 44, 3, true);
         }},
        {"gy_report",
         [](C& c) {
             c.rr({6, 22, 66, 50}, 6);
             for (double x : {18, 30, 42, 54}) c.ln({{x, 22}, {x, 32}});
         }},
        {"drugs",
         [](C& c) {
             // The filled left half has the same corner radius as the outline, so it stays within
             // the outline's rounded corners.
             c.rr({6, 22, 66, 50}, 14), c.ln({{36, 22}, {36, 50}}), c.rrect({6, 22, 36, 50}, 14);
         }},
        {"ap_receive",
         [](C& c) {
             c.ln({{36, 4}, {36, 34}}), c.ln({{24, 22}, {36, 34}, {48, 22}}),
                 c.rr({8, 40, 64, 66}, 6);
             c.ln({{28, 53}, {44, 53}}), c.ln({{36, 45}, {36, 61}});
         }},
        {"ap_expiry",
         [](C& c) {
             c.ln({{14, 6}, {58, 6}}), c.ln({{14, 66}, {58, 66}});
             c.polygon({{18, 8}, {54, 8}, {36, 36}}, false),
                 c.polygon({{36, 36}, {54, 64}, {18, 64}}, true);
         }},
        {"tf_devices",
         [](C& c) {
             c.rr({18, 4, 54, 68}, 9), c.ln({{30, 12}, {42, 12}}), c.circ(36, 58, 3, true);
         }},
        {"tf_imei",
         [](C& c) {
             // Each pair is a left edge and an added width, not a point. Both edge pixels are
             // covered, so a width of 2 paints a bar of 3 pixels and a width of 4 one of 5.
             for (auto [x, w] :
                  {Pt{6, 2}, Pt{12, 2}, Pt{17, 4}, Pt{24, 2}, Pt{29, 4}, Pt{35, 4}, Pt{41, 4}})
                 c.rect({x, 10, x + w, 40});
             c.circ(46, 46, 13), c.ln({{55, 55}, {67, 67}});
         }},
        {"tf_credit",
         [](C& c) {
             c.rr({6, 12, 52, 60}, 6), c.ln({{6, 24}, {52, 24}}), c.ln({{18, 6}, {18, 16}}),
                 c.ln({{40, 6}, {40, 16}});
             c.circ(52, 52, 14), c.ln({{52, 45}, {52, 59}});
         }},
        {"tf_repair",
         [](C& c) {
             c.ln({{12, 60}, {40, 32}}), c.circ(48, 24, 14),
                 c.polygon({{50, 6}, {62, 18}, {52, 22}, {46, 16}}, true);
         }},
        {"labelprint",
         [](C& c) {
             c.polygon({{8, 8}, {38, 8}, {66, 36}, {38, 64}, {8, 34}}, false),
                 c.circ(22, 22, 4, true);
         }},
        {"search",
         [](C& c) {
             c.circ(30, 30, 19), c.ln({{44, 44}, {63, 63}});
         }},
        {"discount",
         [](C& c) {
             c.circ(20, 20, 9), c.circ(52, 52, 9), c.ln({{58, 12}, {14, 60}});
         }},
        {"customer",
         [](C& c) {
             c.circ(36, 22, 13), c.arc({12, 40, 60, 90}, 180, 360);
         }},
        {"pause",
         [](C& c) {
             c.rrect({18, 12, 30, 60}, 4), c.rrect({42, 12, 54, 60}, 4);
         }},
        {"return",
         [](C& c) {
             c.ln({{50, 14}, {22, 14}}), c.ln({{32, 4}, {20, 14}, {32, 24}});
             // The arc from 270 to 90 is the right half of the ring, from its top through 3
             // o'clock to its bottom, and it links the upper line with the lower one.
             c.arc({26, 14, 66, 58}, 270, 90), c.ln({{46, 58}, {16, 58}});
         }},
        {"payout",
         [](C& c) {
             c.rr({6, 18, 66, 56}, 8), c.circ(36, 37, 8), c.ln({{15, 28}, {15, 46}}),
                 c.ln({{57, 28}, {57, 46}});
         }},
        {"debt",
         [](C& c) {
             c.rr({14, 6, 60, 66}, 7), c.ln({{25, 6}, {25, 66}}), c.ln({{34, 24}, {52, 24}}),
                 c.ln({{34, 38}, {52, 38}});
         }},
        {"card",
         [](C& c) {
             c.rr({6, 14, 66, 58}, 8), c.rect({8, 24, 64, 33}), c.ln({{16, 46}, {32, 46}});
         }},
        {"check",
         [](C& c) {
             c.ln({{12, 38}, {28, 55}, {61, 17}}, 9);
         }},
        {"trophy",
         [](C& c) {
             c.polygon({{18, 8}, {54, 8}, {52, 30}, {44, 40}, {28, 40}, {20, 30}}, true);
             // The two handles are half rings: 90 to 270 is the left half and 270 to 90 the right
             // one.
             c.arc({4, 10, 26, 32}, 90, 270), c.arc({46, 10, 68, 32}, 270, 90);
             c.ln({{36, 40}, {36, 52}}), c.rrect({22, 52, 50, 64}, 4);
         }},
        {"home",
         [](C& c) {
             c.polygon({{36, 8}, {64, 32}, {56, 32}, {56, 62}, {16, 62}, {16, 32}, {8, 32}}, false);
         }},
        {"menu",
         [](C& c) {
             for (double y : {18, 36, 54}) c.ln({{12, y}, {60, y}});
         }},
        {"arrow",
         [](C& c) {
             c.ln({{10, 36}, {60, 36}}, 8), c.ln({{40, 16}, {61, 36}, {40, 56}}, 8);
         }},
    };
    return table;
}

// Looks at the characters from `from` on, which must not lie beyond the end. The cast is needed
// because `isxdigit` is undefined for a negative char.
bool hex_digits(const std::string& s, size_t from) {
    return std::all_of(s.begin() + static_cast<long>(from), s.end(),
                       [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
}

// The colour of a "#rgb" or "#rrggbb" text, or of a colour name that Tk knows.
ui::Rgb read_color(const std::string& color) {
    if ((color.size() == 7 || color.size() == 4) && color[0] == '#' && hex_digits(color, 1))
        return ui::rgb_of(color);
    // Names can be looked up only while Tk is running; without it, a colour that is not a hex text
    // is refused.
    if (!color.empty() && color[0] != '#' && ui::Tk::exists()) {
        try {
            const auto parts = ui::split_list(ui::Tk::get().call({"winfo", "rgb", ".", color}));
            // Tk answers with components from 0 to 65535, and dividing by 257 brings them to 0 to
            // 255, as 65535 / 257 = 255.
            if (parts.size() == 3)
                return {std::stoi(parts[0]) / 257, std::stoi(parts[1]) / 257,
                        std::stoi(parts[2]) / 257};
        } catch (const std::exception&) {
            // Not a colour Tk knows: refused below.
        }
    }
    throw std::invalid_argument("unreadable icon colour: " + color);
}

}  // namespace

const std::vector<std::string>& line_icon_kinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> out;
        for (const auto& row : drawings()) out.push_back(row.first);
        return out;
    }();
    return kinds;
}

ui::Pixels draw_nav_icon(const std::string& kind, const std::string& color, int size) {
    // The colour is read before anything is drawn, so an unreadable one throws at once.
    const ui::Rgb rgb = read_color(color);
    LineCanvas canvas;
    const auto& table = drawings();
    auto row =
        std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.first == kind; });
    // A kind without a drawing gets a plain ring and raises no error.
    if (row != table.end())
        row->second(canvas);
    else
        canvas.circ(36, 36, 20);
    // A size of zero or less is drawn as a single pixel.
    return canvas.scaled(rgb, std::max(size, 1));
}

namespace {

// Returns the picture stored under `key`, or draws it once at `drawn` pixels and shows it at
// `shown`. The key has to name everything that changes the picture, because on a hit the other
// arguments are not looked at.
ui::ThemedImage cached_icon(std::map<std::string, ui::ThemedImage>& cache, const std::string& key,
                            const std::string& kind, const std::string& color, int drawn,
                            int shown) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    ui::ThemedImage img;
    try {
        img = ui::ThemedImage::from_pixels(draw_nav_icon(kind, color, drawn), shown, shown);
    } catch (const std::exception&) {
        img = ui::ThemedImage();  // remembered: not tried again for this key
    }
    // Stored after a failure as well, so the empty image then answers later requests for this key.
    cache[key] = img;
    return img;
}

}  // namespace

ui::ThemedImage LineIcons::_nav_icon(const std::string& view, const std::string& color) {
    // The separator character keeps the parts of a key apart, so that "ab" with "c" and "a" with
    // "bc" do not meet. The first word keeps apart the three callers, which share one cache but
    // draw at different sizes.
    return cached_icon(_nav_icon_cache, "nav\x1f" + view + "\x1f" + color, view, color, 40, 18);
}

ui::ThemedImage LineIcons::_ico(const std::string& kind, const std::string& color, int size) {
    // Drawn at twice the shown size, but at no less than 24 pixels: size 10 is drawn at 24 and
    // size 20 at 40.
    return cached_icon(_nav_icon_cache,
                       "ico\x1f" + kind + "\x1f" + color + "\x1f" + std::to_string(size), kind,
                       color, std::max(24, 2 * size), size);
}

ui::ThemedImage LineIcons::_arrow(const std::string& color, int size) {
    // Drawn at 48 pixels whatever the shown size. Its keys differ from those `_ico` makes for the
    // kind "arrow", which is drawn at another size.
    return cached_icon(_nav_icon_cache, "arrow\x1f" + color + "\x1f" + std::to_string(size),
                       "arrow", color, 48, size);
}

}  // namespace varokan::app
