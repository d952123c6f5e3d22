// The one bar chart of the window: guide lines, one bar per value with a rounded top, the
// value over each bar while there are few, and a label under each. The last bar (today, the
// hour now) is drawn in the accent; the others in the accent mixed over the card colour.
//
// It keeps nothing: every call clears the canvas and draws it again from the values at the
// canvas's present size (at least 400 × 220; what falls outside is cut off). A caller that
// follows the canvas's size binds <Configure> and calls again with the values it keeps.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Look;

// Draws `values` left to right on the plain Tk canvas `canvas`, `labels[i]` under bar i
// (`labels` holds at least as many texts as `values`). A canvas that no longer exists is
// left alone.
void _draw_bar_chart(Look& look, ui::Widget* canvas, const std::vector<double>& values,
                     const std::vector<std::string>& labels);

// The sizes the chart is laid out with, for a canvas of `width` × `height` screen pixels
// and `count` bars: what the drawing and its tests share.
struct BarLayout {
    double w = 0, h = 0;            // the drawing size (at least 400 × 220)
    double pad = 12, top = 26;      // side margin and top margin
    double base_y = 0;              // the base line
    double slot = 0, bar_width = 0; // each bar's slot and the bar in it
    bool value_texts = true;        // values are written over the bars (16 bars or fewer)
};
BarLayout bar_layout(int width, int height, std::size_t count);

}  // namespace varokan::app
