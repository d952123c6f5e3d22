// The small pictures of the screen layouts that the layout chooser shows on its tiles: for
// each layout of the till (POS_LAYOUTS) and of the admin shell (ADMIN_LAYOUTS) a fixed
// arrangement of panels, buttons, grids, row lines, dots and bars in the colours of the
// look in force. A picture of w × h units is drawn with hard edges on a canvas three pixels
// a unit and reduced once with the Lanczos filter to two pixels a unit, which alone smooths
// its edges; the chooser shows it at w × h logical pixels.
//
// Pure computation, any thread: every call has its own canvas and keeps nothing.
#pragma once

#include <string>

#include "app/kits/rgba_canvas.h"
#include "store/record.h"
#include "ui/images.h"

namespace varokan::app {

// Canvas pixels a picture unit.
inline constexpr int PREVIEW_SCALE = 3;

// The six colours of a picture, each "#rrggbb" (or "#rgb"): the background, panels and
// cards, side menus and rails, the accent, the outlines and the muted row lines.
struct PreviewPalette {
    Rgba bg, card, side, acc, border, muted;
};
// The palette of a map with the keys bg, card, side, acc, border and muted. Throws
// std::invalid_argument when a key is missing or its value is no such colour.
PreviewPalette preview_palette(const Record& colors);
// "#rrggbb" or "#rgb" as an opaque colour; throws std::invalid_argument for anything else.
Rgba preview_color(const std::string& text);

// The three drawing steps of the pictures, on one canvas in units of PREVIEW_SCALE pixels;
// coordinates stay fractional until they reach the canvas.
class PreviewPainter {
  public:
    PreviewPainter(RgbaCanvas& canvas, const PreviewPalette& palette)
        : c_(canvas), p_(palette) {}
    // A box from (x0, y0) to (x1, y1) with corners of radius r (0: square), filled with
    // `fill` and outlined one canvas pixel wide in `out`.
    void box(double x0, double y0, double x1, double y1, Rgba fill, double r, Rgba out);
    void box(double x0, double y0, double x1, double y1) { box(x0, y0, x1, y1, p_.card, 5, p_.border); }
    // nx × ny equal cells over the area, each a card box of radius 3 inset by one unit, drawn
    // column by column and top to bottom within a column.
    void tiles(double x0, double y0, double x1, double y1, int nx, int ny);
    // n muted strokes one unit thick from x0 to x1, the i-th at y0 + i·gap.
    void lines(double x0, double y0, double x1, int n, double gap = 7);
    // A filled box without outline, a filled circle inside the box, a stroke `width` units wide.
    void bar(double x0, double y0, double x1, double y1, Rgba fill);
    void dot(double x0, double y0, double x1, double y1, Rgba fill);
    void stripe(double x0, double y0, double x1, double y1, double width, Rgba c);

    const PreviewPalette& palette() const { return p_; }

  private:
    RgbaCanvas& c_;
    PreviewPalette p_;
};

// The picture of the layout `key` of the till (`kind` "pos") or of the admin shell (any
// other kind), w × h units, as opaque RGBA pixels of 2w × 2h. A key no picture has gives the
// classic picture of its kind. Throws std::invalid_argument for a palette that
// preview_palette refuses; no partial picture is returned.
ui::Pixels draw_layout_preview(const std::string& kind, const std::string& key,
                               const Record& palette, int w = 156, int h = 96);
// The same on the canvas before its reduction (3w × 3h), for checking where shapes fall.
RgbaCanvas draw_layout_canvas(const std::string& kind, const std::string& key,
                              const Record& palette, int w = 156, int h = 96);

}  // namespace varokan::app
