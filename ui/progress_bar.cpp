/*
 * Draws a bar as two rounded rectangles, the filled one laid over the trough inside its border.
 * set() stores a fraction and repaints at once through refresh(), and draw() turns the fraction
 * into a pixel width.
 */
#include "ui/progress_bar.h"

#include <cmath>

#include "ui/theme.h"

namespace varokan::ui {

ProgressBar::ProgressBar(Widget* parent, const Record& options)
    : Themed(parent, "ProgressBar", options), trough_(path(), "trough"), bar_(path(), "progress") {
    if (!has("width")) opts_["width"] = 200;
    if (!has("height")) opts_["height"] = 8;
    if (!has("border_width")) opts_["border_width"] = 0;
    redraw();
}

void ProgressBar::set(double value) {
    // NaN is tested first because std::clamp would hand it through, and draw() would then round it
    // to an integer.
    value_ = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    refresh();
}

void ProgressBar::refresh() {
    // Before the first draw there is no drawn size, so the requested one stands in, at least 1 by
    // 1.
    if (drawn_w_ > 0 && drawn_h_ > 0)
        draw(drawn_w_, drawn_h_);
    else
        draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void ProgressBar::request_size() { request(scaled("width"), scaled("height")); }

void ProgressBar::draw(int width, int height) {
    RoundLook trough;
    trough.radius = scaled("corner_radius");
    trough.border_width = scaled("border_width");
    trough.fill = color("fg_color");
    trough.border = color("border_color");
    trough.behind = behind();
    trough_.draw(0, 0, width, height, trough);

    // The filled part lies inside the border; its corners are see-through, so where it
    // ends it blends onto the trough and where it starts onto the trough's own corners.
    const int b = std::min(trough.border_width, std::min(width, height) / 2);
    const int inner_w = std::max(0, width - 2 * b);
    RoundLook bar;
    // Taking the border off the radius keeps both curves parallel: radius 4 with border 1 gives 3.
    bar.radius = std::max(0, trough.radius - b);
    bar.fill = color("progress_color");
    bar.behind = "";
    // Width 200 with border 2 leaves 196 inside, so a value of 0.25 fills 49 pixels.
    bar_.draw(b, b, static_cast<int>(std::lround(inner_w * value_)), std::max(0, height - 2 * b),
              bar);
    if (!stacked_) {
        Tk::get().call({path(), "raise", bar_.tag(), trough_.tag()});
        stacked_ = true;
    }
}

}  // namespace varokan::ui
