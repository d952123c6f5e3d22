// Small line icons drawn by the program itself: one drawing per icon kind on a 72 × 72
// canvas with strokes 6 units wide, rendered with smooth edges larger than it is shown and
// reduced by the widget set. The window keeps every picture it made, and every failure,
// under its key for its whole life.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "app/app.h"
#include "ui/theme.h"

namespace varokan::app {

namespace {

struct Pt {
    double x, y;
};

// A one-colour drawing surface in the icons' 72-unit space; each pixel keeps only how
// much of it is covered. Shapes write coverage without blending colours: a clearing fill
// removes what lies under it, so that one shape can be cut out of another.
class IconCanvas {
   public:
    explicit IconCanvas(int size) : n_(size), f_(size / 72.0), a_(static_cast<size_t>(size) * size, 0.0) {}

    // An outline through the points; `closed` joins the last to the first. Joints and ends
    // are round (the stroke is the set of points within half the width of the path).
    void stroke(const std::vector<Pt>& pts, bool closed, double width = 6) {
        if (pts.empty()) return;
        if (pts.size() == 1) return segment(pts[0], pts[0], width);
        for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1], width);
        if (closed) segment(pts.back(), pts.front(), width);
    }
    // Fills the polygon (even-odd), or clears it when `clear` is set; 4 × 4 samples a pixel.
    void fill(const std::vector<Pt>& poly, bool clear) {
        if (poly.size() < 3) return;
        double x0 = 72, y0 = 72, x1 = 0, y1 = 0;
        for (const Pt& p : poly) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        const int px0 = std::max(0, static_cast<int>(x0 * f_) - 1), px1 = std::min(n_ - 1, static_cast<int>(x1 * f_) + 1);
        const int py0 = std::max(0, static_cast<int>(y0 * f_) - 1), py1 = std::min(n_ - 1, static_cast<int>(y1 * f_) + 1);
        for (int y = py0; y <= py1; ++y)
            for (int x = px0; x <= px1; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        inside += contains(poly, (x + (sx + 0.5) / 4) / f_, (y + (sy + 0.5) / 4) / f_);
                const double cov = inside / 16.0;
                double& a = a_[static_cast<size_t>(y) * n_ + x];
                a = clear ? a * (1 - cov) : std::max(a, cov);
            }
    }
    ui::Pixels pixels(const ui::Rgb& c) const {
        ui::Pixels out(n_, n_);
        for (int i = 0; i < n_ * n_; ++i) {
            unsigned char* p = &out.rgba[static_cast<size_t>(i) * 4];
            p[0] = static_cast<unsigned char>(c.r), p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(a_[i], 0.0, 1.0) * 255));
        }
        return out;
    }

   private:
    static bool contains(const std::vector<Pt>& poly, double x, double y) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            if ((poly[i].y > y) != (poly[j].y > y) &&
                x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
                in = !in;
        return in;
    }
    void segment(Pt a, Pt b, double width) {
        const double half = width / 2 * f_;
        const double ax = a.x * f_, ay = a.y * f_, bx = b.x * f_, by = b.y * f_;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - half - 1)));
        const int x1 = std::min(n_ - 1, static_cast<int>(std::ceil(std::max(ax, bx) + half + 1)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - half - 1)));
        const int y1 = std::min(n_ - 1, static_cast<int>(std::ceil(std::max(ay, by) + half + 1)));
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                const double d = std::hypot(px - (ax + t * dx), py - (ay + t * dy));
                double& cov = a_[static_cast<size_t>(y) * n_ + x];
                cov = std::max(cov, std::clamp(half - d + 0.5, 0.0, 1.0));
            }
    }
    int n_;
    double f_;
    std::vector<double> a_;
};

constexpr double PI = 3.14159265358979323846;

// Points of the ellipse inscribed in the box from angle a to b (degrees, 0 at the right,
// growing clockwise on screen).
std::vector<Pt> arc_points(double x0, double y0, double x1, double y1, double a, double b) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
    const int steps = std::max(4, static_cast<int>(std::abs(b - a) / 6));
    std::vector<Pt> pts;
    for (int i = 0; i <= steps; ++i) {
        const double t = (a + (b - a) * i / steps) * PI / 180;
        pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return pts;
}

std::vector<Pt> round_rect_points(double x0, double y0, double x1, double y1, double r) {
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    std::vector<Pt> pts;
    auto corner = [&](double cx, double cy, double from) {
        for (int i = 0; i <= 6; ++i) {
            const double t = (from + 90.0 * i / 6) * PI / 180;
            pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
        }
    };
    corner(x1 - r, y0 + r, 270);
    corner(x1 - r, y1 - r, 0);
    corner(x0 + r, y1 - r, 90);
    corner(x0 + r, y0 + r, 180);
    return pts;
}

// The four primitives the drawings are made of, on one canvas.
struct Pen {
    IconCanvas& c;
    enum Fill { None, Solid, Clear };
    void rr(double x0, double y0, double x1, double y1, double r = 8, Fill fill = None) {
        auto pts = round_rect_points(x0, y0, x1, y1, r);
        if (fill != None) c.fill(pts, fill == Clear);
        c.stroke(pts, true);
    }
    void ln(std::initializer_list<Pt> pts, double width = 6) { c.stroke(pts, false, width); }
    void circ(double cx, double cy, double r, bool fill = false) {
        auto pts = arc_points(cx - r, cy - r, cx + r, cy + r, 0, 360);
        if (fill) c.fill(pts, false);
        c.stroke(pts, true);
    }
    void arc(double x0, double y0, double x1, double y1, double a, double b) {
        c.stroke(arc_points(x0, y0, x1, y1, a, b), false);
    }
};

using Drawing = std::function<void(Pen&)>;

const std::map<std::string, Drawing>& drawings() {
    static const std::map<std::string, Drawing> table = {
        {"dashboard", [](Pen& p) {
             p.rr(10, 10, 32, 34, 6), p.rr(40, 10, 62, 26, 6), p.rr(40, 34, 62, 62, 6), p.rr(10, 42, 32, 62, 6);
         }},
        {"pos", [](Pen& p) {
             p.ln({{6, 12}, {16, 12}, {24, 46}, {56, 46}, {63, 22}, {19, 22}});
             p.circ(28, 58, 4, true), p.circ(52, 58, 4, true);
         }},
        {"history", [](Pen& p) {
             p.rr(15, 8, 57, 64, 7);
             p.ln({{26, 24}, {46, 24}}), p.ln({{26, 36}, {46, 36}}), p.ln({{26, 48}, {38, 48}});
         }},
        {"shifts", [](Pen& p) {
             p.circ(36, 39, 23);
             p.ln({{36, 26}, {36, 39}, {46, 46}}), p.ln({{29, 8}, {43, 8}});
         }},
        {"products", [](Pen& p) {
             p.rr(12, 24, 60, 63, 8);
             p.arc(25, 9, 47, 37, 180, 360);
         }},
        {"receiving", [](Pen& p) {
             p.ln({{36, 8}, {36, 40}}), p.ln({{24, 29}, {36, 41}, {48, 29}});
             p.ln({{9, 42}, {9, 62}, {63, 62}, {63, 42}});
         }},
        {"whmove", [](Pen& p) {
             p.ln({{10, 24}, {58, 24}}), p.ln({{47, 13}, {59, 24}, {47, 35}});
             p.ln({{62, 48}, {14, 48}}), p.ln({{25, 37}, {13, 48}, {25, 59}});
         }},
        {"inventory", [](Pen& p) {
             p.rr(8, 12, 64, 28, 5), p.rr(13, 28, 59, 63, 5), p.ln({{28, 42}, {44, 42}});
         }},
        {"stockdocs", [](Pen& p) {
             p.rr(14, 12, 58, 64, 7), p.rr(25, 6, 47, 18, 4, Pen::Solid);
             p.ln({{24, 34}, {48, 34}}), p.ln({{24, 47}, {42, 47}});
         }},
        {"documents", [](Pen& p) {
             p.rr(22, 8, 62, 52, 7), p.rr(10, 20, 50, 64, 7, Pen::Clear);
             p.ln({{20, 36}, {40, 36}}), p.ln({{20, 48}, {34, 48}});
         }},
        {"expenses", [](Pen& p) {
             p.rr(7, 18, 65, 54, 7), p.circ(36, 36, 8);
             p.circ(18, 36, 2, true), p.circ(54, 36, 2, true);
         }},
        {"safe", [](Pen& p) {
             p.rr(9, 9, 63, 57, 7), p.circ(36, 33, 10);
             p.ln({{18, 58}, {18, 64}}), p.ln({{54, 58}, {54, 64}}), p.ln({{50, 26}, {50, 40}});
         }},
        {"suppliers", [](Pen& p) {
             p.rr(12, 10, 44, 62, 4), p.ln({{44, 28}, {58, 28}, {58, 62}}), p.ln({{6, 62}, {66, 62}});
             p.ln({{22, 22}, {26, 22}}), p.ln({{31, 22}, {35, 22}}), p.ln({{22, 34}, {26, 34}});
             p.ln({{31, 34}, {35, 34}}), p.ln({{22, 46}, {26, 46}}), p.ln({{31, 46}, {35, 46}});
         }},
        {"customers", [](Pen& p) {
             p.circ(26, 24, 10), p.arc(8, 42, 44, 76, 180, 360);
             p.circ(50, 22, 8), p.arc(40, 38, 66, 66, 240, 360);
         }},
        {"gift_cards", [](Pen& p) {
             p.rr(9, 26, 63, 63, 6), p.ln({{9, 39}, {63, 39}}), p.ln({{36, 26}, {36, 63}});
             p.ln({{36, 25}, {25, 13}, {18, 21}, {36, 25}}), p.ln({{36, 25}, {47, 13}, {54, 21}, {36, 25}});
         }},
        {"reports", [](Pen& p) {
             p.ln({{10, 9}, {10, 62}, {63, 62}}), p.ln({{20, 48}, {32, 33}, {42, 41}, {58, 19}});
         }},
        {"audit", [](Pen& p) { p.circ(30, 30, 18), p.ln({{43, 43}, {60, 60}}), p.ln({{22, 30}, {38, 30}}); }},
        {"users", [](Pen& p) { p.circ(36, 23, 12), p.arc(12, 42, 60, 90, 180, 360); }},
        {"customer", [](Pen& p) { p.circ(36, 23, 12), p.arc(12, 42, 60, 90, 180, 360); }},
        {"settings", [](Pen& p) {
             p.circ(36, 36, 9), p.circ(36, 36, 20);
             for (int i = 0; i < 8; ++i) {
                 const double t = i * PI / 4;
                 p.ln({{36 + 22 * std::cos(t), 36 + 22 * std::sin(t)}, {36 + 29 * std::cos(t), 36 + 29 * std::sin(t)}});
             }
         }},
        {"service", [](Pen& p) {
             p.ln({{14, 58}, {40, 32}}), p.arc(34, 10, 62, 38, 120, 420), p.circ(48, 24, 3, true);
         }},
        {"labelprint", [](Pen& p) {
             p.ln({{10, 10}, {36, 10}, {62, 36}, {36, 62}, {10, 36}, {10, 10}}), p.circ(24, 24, 4, true);
         }},
        {"search", [](Pen& p) { p.circ(30, 30, 19), p.ln({{44, 44}, {61, 61}}); }},
        {"home", [](Pen& p) {
             p.ln({{8, 34}, {36, 10}, {64, 34}}), p.ln({{17, 30}, {17, 62}, {55, 62}, {55, 30}});
             p.ln({{30, 62}, {30, 44}, {42, 44}, {42, 62}});
         }},
        {"menu", [](Pen& p) { p.ln({{12, 20}, {60, 20}}), p.ln({{12, 36}, {60, 36}}), p.ln({{12, 52}, {60, 52}}); }},
        {"arrow", [](Pen& p) { p.ln({{12, 36}, {58, 36}}, 8), p.ln({{40, 18}, {58, 36}, {40, 54}}, 8); }},
        {"check", [](Pen& p) { p.ln({{13, 38}, {29, 54}, {59, 20}}, 9); }},
        {"discount", [](Pen& p) { p.circ(22, 22, 7), p.circ(50, 50, 7), p.ln({{55, 15}, {17, 57}}); }},
        {"pause", [](Pen& p) { p.ln({{26, 16}, {26, 56}}), p.ln({{46, 16}, {46, 56}}); }},
        {"return", [](Pen& p) {
             p.ln({{16, 26}, {42, 26}}), p.arc(28, 26, 58, 56, 270, 450), p.ln({{43, 56}, {20, 56}});
             p.ln({{26, 16}, {16, 26}, {26, 36}});
         }},
        {"payout", [](Pen& p) {
             p.rr(8, 28, 64, 60, 6), p.circ(36, 44, 6), p.ln({{36, 6}, {36, 20}}), p.ln({{28, 13}, {36, 6}, {44, 13}});
         }},
        {"debt", [](Pen& p) {
             p.rr(15, 8, 57, 64, 7), p.ln({{36, 20}, {36, 38}}), p.circ(36, 50, 2.5, true);
         }},
        {"card", [](Pen& p) { p.rr(7, 16, 65, 56, 7), p.ln({{7, 28}, {65, 28}}), p.ln({{17, 44}, {29, 44}}); }},
        {"trophy", [](Pen& p) {
             p.ln({{22, 10}, {50, 10}, {50, 26}}), p.arc(22, 10, 50, 46, 0, 180), p.ln({{22, 26}, {22, 10}});
             p.arc(8, 12, 24, 30, 90, 270), p.arc(48, 12, 64, 30, 270, 450);
             p.ln({{36, 46}, {36, 56}}), p.ln({{24, 62}, {48, 62}});
         }},
    };
    return table;
}

}  // namespace

// A square RGBA picture of the icon `kind` in `color`, `size` pixels wide; a kind without
// a drawing gives a circle in the middle.
ui::Pixels draw_nav_icon(const std::string& kind, const std::string& color, int size) {
    IconCanvas canvas(std::max(size, 1));
    Pen pen{canvas};
    auto it = drawings().find(kind);
    if (it != drawings().end()) it->second(pen);
    else pen.circ(36, 36, 20);
    return canvas.pixels(ui::rgb_of(color));
}

namespace {

ui::ThemedImage cached_icon(std::map<std::string, ui::ThemedImage>& cache, const std::string& key,
                            const std::string& kind, const std::string& color, int drawn, int shown) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    ui::ThemedImage img;
    try {
        img = ui::ThemedImage::from_pixels(draw_nav_icon(kind, color, drawn), shown, shown);
    } catch (const std::exception&) {
        img = ui::ThemedImage();  // remembered: not tried again for this key
    }
    cache[key] = img;
    return img;
}

}  // namespace

ui::ThemedImage App::_nav_icon(const std::string& view, const std::string& color) {
    return cached_icon(_nav_icon_cache, "nav\x1f" + view + "\x1f" + color, view, color, 40, 18);
}

ui::ThemedImage App::_ico(const std::string& kind, const std::string& color, int size) {
    return cached_icon(_nav_icon_cache, "ico\x1f" + kind + "\x1f" + color + "\x1f" + std::to_string(size),
                       kind, color, std::max(24, 2 * size), size);
}

ui::ThemedImage App::_arrow(const std::string& color, int size) {
    return cached_icon(_nav_icon_cache, "arrow\x1f" + color + "\x1f" + std::to_string(size), "arrow",
                       color, 48, size);
}

}  // namespace varokan::app
