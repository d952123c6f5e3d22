/*
 * Draws a bar chart by sending item commands to a Tk canvas. _draw_bar_chart clears the canvas,
 * gathers colours and fonts into a Painter and has bar_layout turn the canvas size and the number
 * of values into positions. Tk puts later items above earlier ones, so the guide lines are drawn
 * first and the bars cover them. Vertical positions grow downwards: a bar's top is the base line
 * less its height.
 */
#include "app/kits/bar_chart.h"

#include <algorithm>
#include <cmath>

#include "app/look/look.h"
#include "app/look/tk_font.h"
#include "store/money.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

// Tk reports a window that is not laid out yet as 1 × 1; the minimum keeps the layout usable then.
constexpr double MIN_W = 400, MIN_H = 220;
constexpr double BASE_FROM_BOTTOM = 26, LABEL_FROM_BOTTOM = 11, VALUE_ABOVE_BAR = 10;
constexpr double MAX_RADIUS = 6;
constexpr std::size_t MAX_VALUE_TEXTS = 16;
constexpr double OTHER_BAR_TINT = 0.55;

// What one call draws with: the canvas, its colours and fonts, read anew each call so that
// a theme change shows at the next draw.
struct Painter {
    // _draw_bar_chart fills these fields by position, so their order must match the list there;
    // two swapped colours would still compile.
    std::string canvas;
    std::string accent, bar, muted, border;
    ui::Arg value_font, value_font_bold, label_font, label_font_bold;

    // Tk outlines ovals and rectangles in black by default. The empty outline lets the pieces of a
    // rounded bar read as one shape.
    void shape(const char* kind, double x0, double y0, double x1, double y1, const std::string& fill) const {
        ui::Tk::get().call({canvas, "create", kind, x0, y0, x1, y1, "-fill", fill, "-outline", ""});
    }
    void line(double x0, double y, double x1, bool dashed) const {
        // The dash pattern goes to Tk as a single list word: 3 pixels drawn, 4 left out.
        ui::Words words{canvas, "create", "line", x0, y, x1, y, "-fill", border};
        if (dashed) {
            words.emplace_back("-dash");
            words.emplace_back(std::vector<std::string>{"3", "4"});
        }
        ui::Tk::get().call(words);
    }
    void text(double x, double y, const std::string& text, bool last, bool value) const {
        const ui::Arg& font = value ? (last ? value_font_bold : value_font) : (last ? label_font_bold : label_font);
        ui::Tk::get().call({canvas, "create", "text", x, y, "-text", text, "-fill", last ? accent : muted, "-font", font});
    }
};

// A bar from `y0` down to the base line; a bar higher than the corner radius gets a rounded
// top made of two circles and two rectangles.
void draw_bar(const Painter& p, double x, double y0, double bw, double base_y, const std::string& fill) {
    const double bh = base_y - y0;
    if (bh <= 0) return;
    if (bh <= MAX_RADIUS) {
        p.shape("rectangle", x, y0, x + bw, base_y, fill);
        return;
    }
    // The radius is at most half the bar, so the circles stay within its width: a bar 4 wide gets
    // radius 2 and both circles coincide.
    const double r = std::min(MAX_RADIUS, bw / 2);
    p.shape("rectangle", x, y0 + r, x + bw, base_y, fill);
    p.shape("oval", x, y0, x + 2 * r, y0 + 2 * r, fill);
    p.shape("oval", x + bw - 2 * r, y0, x + bw, y0 + 2 * r, fill);
    // Fills the gap between the two circles, above the body that starts one radius down.
    p.shape("rectangle", x + r, y0, x + bw - r, y0 + r, fill);
}

// The value rounded to a whole number (an exact half to the even neighbour), thousands
// apart by a blank: 12345.6 reads "12 346".
std::string whole_value_text(double v) {
    return money_text(std::nearbyint(v), MoneyForm{' ', false, true});
}

}  // namespace

BarLayout bar_layout(int width, int height, std::size_t count) {
    BarLayout l;
    l.w = std::max<double>(width, MIN_W);
    l.h = std::max<double>(height, MIN_H);
    l.base_y = l.h - BASE_FROM_BOTTOM;
    // No values count as one, which avoids a division by zero.
    const double n = static_cast<double>(std::max<std::size_t>(count, 1));
    l.slot = (l.w - 2 * l.pad) / n;
    l.value_texts = count <= MAX_VALUE_TEXTS;
    // At width 400, 16 values give slots of 376 / 16 = 23.5, and 23.5 - 18 = 5.5 is raised to 14.
    // With 24 values the texts are dropped, so a gap of 4 is enough: the slot is 15.67 and the bar
    // 11.67.
    l.bar_width = l.value_texts ? std::max(l.slot - 18, 14.0) : std::max(l.slot - 4, 4.0);
    return l;
}

void _draw_bar_chart(Look& look, ui::Widget* canvas, const std::vector<double>& values,
                     const std::vector<std::string>& labels) {
    if (canvas == nullptr || !canvas->exists()) return;
    auto& tk = ui::Tk::get();
    const std::string path = canvas->path();
    tk.call({path, "delete", "all"});
    tk.call({path, "configure", "-background", look._card()});

    const std::string accent = look._accent();
    const Painter p{path,
                    accent,
                    look._tint(accent, OTHER_BAR_TINT),
                    look._muted(),
                    look._border(),
                    tk_font_arg(look._tkfont(9)),
                    tk_font_arg(look._tkfont(9, true)),
                    tk_font_arg(look._tkfont(10)),
                    tk_font_arg(look._tkfont(10, true))};

    const BarLayout l = bar_layout(std::stoi(tk.call({"winfo", "width", path})),
                                   std::stoi(tk.call({"winfo", "height", path})), values.size());
    // At height 220 the base line is at 194 and the top at 26, so the guides lie at 138, 82 and
    // 26. The highest one is where the largest bar ends.
    for (int k = 1; k <= 3; ++k) p.line(l.pad, l.base_y - (l.base_y - l.top) * k / 3.0, l.w - l.pad, true);
    p.line(l.pad, l.base_y, l.w - l.pad, false);

    // Starting from 1 prevents a division by zero when all values are zero or there are none.
    // Values that all stay below 1 are measured against 1, so 0.5 gets half the height.
    double max_val = 1;
    for (double v : values) max_val = std::max(max_val, v);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double val = values[i];
        const bool last = i + 1 == values.size();
        const double x = l.pad + static_cast<double>(i) * l.slot + (l.slot - l.bar_width) / 2;
        // With a maximum of 200 and 168 pixels of room, a value of 50 gives 50 / 200 * 168 = 42.
        // Zero and negative values get no bar and no text above, but keep their slot and label.
        const double bh = val > 0 ? val / max_val * (l.base_y - l.top) : 0;
        const double y0 = l.base_y - bh;
        draw_bar(p, x, y0, l.bar_width, l.base_y, last ? p.accent : p.bar);
        const double mid = x + l.bar_width / 2;
        if (l.value_texts && val > 0) p.text(mid, y0 - VALUE_ABOVE_BAR, whole_value_text(val), last, true);
        if (i < labels.size()) p.text(mid, l.h - LABEL_FROM_BOTTOM, labels[i], last, false);
    }
}

}  // namespace varokan::app
