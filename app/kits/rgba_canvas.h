// Pictures drawn by code: an RGBA canvas on which filled shapes replace the pixels they
// cover, colour and alpha as given (nothing is blended, a shape in (0, 0, 0, 0) erases), with
// hard edges and clipped at the canvas edge; and the Lanczos reduction on premultiplied
// alpha that gives such a picture, drawn at a few times its size, its smooth edges.
//
// Coordinates are canvas pixels on a continuous axis: pixel (x, y) covers x…x + 1 and
// y…y + 1, and belongs to a shape when its centre lies in it. A box (x0, y0, x1, y1) runs
// from x0 to x1 and from y0 to y1, so it covers x1 − x0 pixels across.
//
// Pure computation, any thread; a canvas belongs to its caller.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/images.h"

namespace varokan::app {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct CanvasPoint {
    double x = 0, y = 0;
};

class RgbaCanvas {
  public:
    // A canvas of width × height pixels (sides below 1 become 1), every pixel `fill`.
    RgbaCanvas(int width, int height, Rgba fill = {});

    int width() const { return px_.width; }
    int height() const { return px_.height; }
    Rgba at(int x, int y) const;  // (0, 0, 0, 0) outside the canvas

    // The ellipse inscribed in the box.
    void ellipse(double x0, double y0, double x1, double y1, Rgba c);
    // A straight stroke `width` pixels wide centred on the segment, cut square at both points.
    void line(CanvasPoint a, CanvasPoint b, double width, Rgba c);
    // A closed polygon through the points in order (even-odd rule).
    void polygon(const std::vector<CanvasPoint>& points, Rgba c);
    // The box with corners rounded to `radius`; a radius of more than half the box's height
    // or width joins its corners into semicircles.
    void rounded_rect(double x0, double y0, double x1, double y1, double radius, Rgba c);

    const ui::Pixels& pixels() const { return px_; }
    // The canvas reduced (or enlarged) to width × height with the Lanczos filter.
    ui::Pixels scaled(int width, int height) const;

  private:
    // Sets every pixel of the box whose centre `inside` accepts.
    template <class Inside>
    void paint(double x0, double y0, double x1, double y1, Rgba c, Inside inside);
    ui::Pixels px_;
};

// `src` resized to width × height (sides below 1 become 1) with a three-lobe Lanczos filter
// over premultiplied alpha, so colours of transparent pixels never bleed into the edges;
// pixels that end fully transparent are (0, 0, 0, 0). Empty for an empty `src`.
ui::Pixels lanczos_resize(const ui::Pixels& src, int width, int height);

// The weights of one axis resized from `from` to `to` samples: for each target sample, its
// first source sample and the normalised weights from there on.
std::vector<std::pair<int, std::vector<double>>> lanczos_weights(int from, int to);

}  // namespace varokan::app
