/*
 * Rasterises filled shapes into an RGBA picture and resamples pictures with a Lanczos filter. Each
 * shape supplies a bounding box and a test for one point, and a shared painting loop runs that
 * test on pixel centres and overwrites the pixels that pass, so later shapes replace earlier ones.
 * Resizing leaves the canvas untouched: it premultiplies the colours, applies precomputed weights
 * across and then down, and divides the alpha out again at the end. Values stay in doubles until
 * that last step, so rounding happens once.
 */
#include "app/kits/rgba_canvas.h"

#include <algorithm>
#include <cmath>

namespace varokan::app {

namespace {

constexpr double LANCZOS_PI = 3.14159265358979323846;

// Lanczos kernel with three lobes.
double lanczos3(double x) {
    // The limit at zero, where the formula below would divide 0 by 0.
    if (x == 0) return 1;
    if (std::abs(x) >= 3) return 0;
    const double px = LANCZOS_PI * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// Clamped before narrowing, because the filter's negative lobes can overshoot: -3.2 becomes 0 and
// 260 becomes 255 instead of wrapping round.
uint8_t to_channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

bool in_rounded_box(double x, double y, double l, double t, double r, double b, double rad) {
    if (x < l || x > r || y < t || y > b) return false;
    // The cap at half of each side keeps the bounds of the clamps below from crossing, which
    // std::clamp does not allow.
    rad = std::max(0.0, std::min({rad, (r - l) / 2, (b - t) / 2}));
    // (cx, cy) is the nearest point of the box shrunk by the radius. In a box from 0 to 10 with
    // radius 3, the point (1, 1) is measured from (3, 3): 4 + 4 = 8 is within 9, so it is inside,
    // while (0.5, 0.5) gives 12.5 and is cut off.
    const double cx = std::clamp(x, l + rad, r - rad), cy = std::clamp(y, t + rad, b - rad);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad;
}

// The premultiplied channels of a picture, one row after another, four doubles a pixel.
std::vector<double> premultiplied(const ui::Pixels& src) {
    std::vector<double> out(src.rgba.size());
    for (size_t i = 0; i < src.rgba.size(); i += 4) {
        // Only the colours are scaled; alpha keeps its 0 to 255 range. A red of 200 at alpha 128
        // is stored as about 100.4.
        const double a = src.rgba[i + 3] / 255.0;
        out[i] = src.rgba[i] * a;
        out[i + 1] = src.rgba[i + 1] * a;
        out[i + 2] = src.rgba[i + 2] * a;
        out[i + 3] = src.rgba[i + 3];
    }
    return out;
}

}  // namespace

RgbaCanvas::RgbaCanvas(int width, int height, Rgba fill)
    : px_(std::max(width, 1), std::max(height, 1)) {
    for (size_t i = 0; i < px_.rgba.size(); i += 4) {
        px_.rgba[i] = fill.r;
        px_.rgba[i + 1] = fill.g;
        px_.rgba[i + 2] = fill.b;
        px_.rgba[i + 3] = fill.a;
    }
}

Rgba RgbaCanvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= px_.width || y >= px_.height) return {};
    const unsigned char* p = px_.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

template <class Inside>
void RgbaCanvas::paint(double x0, double y0, double x1, double y1, Rgba c, Inside inside) {
    // The box is widened to whole pixels and clipped to the canvas, with its corners accepted in
    // either order. Pixels gained by the widening are still subject to the test on their centres.
    const int xa = std::max(0, static_cast<int>(std::floor(std::min(x0, x1))));
    const int ya = std::max(0, static_cast<int>(std::floor(std::min(y0, y1))));
    const int xb = std::min(px_.width - 1, static_cast<int>(std::ceil(std::max(x0, x1))));
    const int yb = std::min(px_.height - 1, static_cast<int>(std::ceil(std::max(y0, y1))));
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x)
            if (inside(x + 0.5, y + 0.5)) {
                unsigned char* p = px_.at(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
}

void RgbaCanvas::ellipse(double x0, double y0, double x1, double y1, Rgba c) {
    const double rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
    // Also keeps the divisions by the radii below away from zero.
    if (rx <= 0 || ry <= 0) return;
    const double cx = x0 + rx, cy = y0 + ry;
    paint(x0, y0, x1, y1, c, [&](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    });
}

void RgbaCanvas::line(CanvasPoint a, CanvasPoint b, double width, Rgba c) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0 || width <= 0) return;
    const double ux = dx / len, uy = dy / len, half = width / 2;
    // Half the stroke width along the normal; added to and taken from both ends it gives the four
    // corners that bound a slanted stroke.
    const double nx = -uy * half, ny = ux * half;
    const double xs[4] = {a.x + nx, a.x - nx, b.x + nx, b.x - nx};
    const double ys[4] = {a.y + ny, a.y - ny, b.y + ny, b.y - ny};
    // Closed on one side across the stroke and open on the other, so that a stroke lying
    // along an axis is exactly `width` pixels wide.
    paint(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
          *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4), c, [&](double x, double y) {
              const double along = (x - a.x) * ux + (y - a.y) * uy;
              // Signed distance from the centre line. For a horizontal stroke of width 1 at y = 5,
              // centres 4.5 and 5.5 give 0.5 and -0.5; only the second passes the half-open test,
              // so one row is painted rather than two.
              const double across = (x - a.x) * uy - (y - a.y) * ux;
              return along >= 0 && along <= len && across >= -half && across < half;
          });
}

void RgbaCanvas::polygon(const std::vector<CanvasPoint>& points, Rgba c) {
    if (points.size() < 3) return;
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const CanvasPoint& p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    paint(x0, y0, x1, y1, c, [&](double x, double y) {
        bool in = false;
        // j trails i and starts at the last point, which closes the polygon without repeating its
        // first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const CanvasPoint &p = points[i], &q = points[j];
            // Each edge crossed to the right of the point flips the answer. A horizontal edge
            // fails the first test, so the division never sees equal y values.
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) in = !in;
        }
        return in;
    });
}

void RgbaCanvas::rounded_rect(double x0, double y0, double x1, double y1, double radius, Rgba c) {
    if (x1 <= x0 || y1 <= y0) return;
    paint(x0, y0, x1, y1, c,
          [&](double x, double y) { return in_rounded_box(x, y, x0, y0, x1, y1, radius); });
}

ui::Pixels RgbaCanvas::scaled(int width, int height) const {
    return lanczos_resize(px_, width, height);
}

// When reducing, the kernel is stretched by the scale so that every source sample counts; when
// enlarging, it keeps its own width. Both lengths must be above 0.
std::vector<std::pair<int, std::vector<double>>> lanczos_weights(int from, int to) {
    const double scale = static_cast<double>(from) / to, filter = std::max(scale, 1.0),
                 support = 3 * filter;
    std::vector<std::pair<int, std::vector<double>>> out;
    out.reserve(to);
    for (int i = 0; i < to; ++i) {
        const double c = (i + 0.5) * scale;
        // For 100 samples reduced to 50, scale is 2 and support 6; target 10 has its centre at 21
        // and takes sources 15 to 26. Near the ends the range is cut to the samples that exist.
        const int lo = std::max(0, static_cast<int>(c - support + 0.5));
        const int hi = std::min(from, static_cast<int>(c + support + 0.5));
        std::vector<double> w;
        double sum = 0;
        for (int j = lo; j < hi; ++j) sum += w.emplace_back(lanczos3((j - c + 0.5) / filter));
        // Weights that sum to 1 keep a flat area at its value, also where the range was cut at an
        // edge.
        if (sum != 0)
            for (double& v : w) v /= sum;
        out.emplace_back(lo, std::move(w));
    }
    return out;
}

ui::Pixels lanczos_resize(const ui::Pixels& src, int width, int height) {
    if (src.empty()) return {};
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::vector<double> pre = premultiplied(src);
    const auto wx = lanczos_weights(src.width, width), wy = lanczos_weights(src.height, height);
    // Across first: src.height rows of `width` pixels.
    std::vector<double> rows(static_cast<size_t>(src.height) * width * 4, 0.0);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& [lo, w] = wx[x];
            // Starts at the first source pixel the weights cover; the weights are computed once
            // per column and reused for each row.
            const double* in = &pre[(static_cast<size_t>(y) * src.width + lo) * 4];
            double v[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < w.size(); ++k, in += 4)
                for (int ch = 0; ch < 4; ++ch) v[ch] += w[k] * in[ch];
            std::copy(v, v + 4, &rows[(static_cast<size_t>(y) * width + x) * 4]);
        }
    // Then down, one output row at a time, adding whole source rows.
    ui::Pixels out(width, height);
    std::vector<double> acc(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        const auto& [lo, w] = wy[y];
        std::fill(acc.begin(), acc.end(), 0.0);
        for (size_t k = 0; k < w.size(); ++k) {
            const double* in = &rows[static_cast<size_t>(lo + k) * width * 4];
            const double wk = w[k];
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += wk * in[i];
        }
        for (int x = 0; x < width; ++x) {
            const double* v = &acc[static_cast<size_t>(x) * 4];
            // Clamped because the filter can push alpha past either end of its range.
            const double alpha = std::clamp(v[3], 0.0, 255.0);
            const uint8_t a = to_channel(alpha);
            if (a == 0) continue;  // fully transparent stays (0, 0, 0, 0)
            unsigned char* p = out.at(x, y);
            // Undoes the premultiplication with the unrounded alpha: 100.4 at alpha 128 returns to
            // 200. Pixels whose alpha rounds to 0 were skipped above, so the divisor is at least
            // 0.5.
            for (int ch = 0; ch < 3; ++ch) p[ch] = to_channel(v[ch] * 255.0 / alpha);
            p[3] = a;
        }
    }
    return out;
}

}  // namespace varokan::app
