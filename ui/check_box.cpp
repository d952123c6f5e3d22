/*
 * Draws the box, its tick and its label on one canvas, on top of the state, hover and clicks kept
 * by Toggle. Every draw recomputes the colors and the tick's points from the current state, so
 * nothing drawn has to be remembered between calls except the tick's item id.
 */
#include "ui/check_box.h"

#include <algorithm>
#include <cmath>

#include "ui/theme.h"

namespace varokan::ui {

CheckBox::CheckBox(Widget* parent, const Record& options, Callback command)
    : Toggle(parent, "CheckBox", options, std::move(command), true), box_(path(), "box") {
    if (!has("checkbox_width")) opts_["checkbox_width"] = 24;
    if (!has("checkbox_height")) opts_["checkbox_height"] = 24;
    // Made before the box's items, which go below everything: the tick stays on top.
    tick_ = Tk::get().call({path(), "create", "line", 0, 0, 0, 0, "-capstyle", "round",
                            "-joinstyle", "round", "-state", "hidden", "-tags", "tick"});
    // Needs tick_, which draw passes to the canvas, so it must follow the item's creation.
    redraw();
}

void CheckBox::request_size() {
    request_with_text(scaled("checkbox_width"), scaled("checkbox_height"));
}

void CheckBox::draw(int width, int height) {
    const int bw = scaled("checkbox_width"), bh = scaled("checkbox_height");
    // Centers the box vertically: a 24 high box in a height of 28 starts at 2.
    const int y0 = (height - bh) / 2;
    const bool on = is_on();
    const bool hover = hovered() && !disabled() && has("hover_color");

    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.behind = behind();
    if (on) {
        look.fill = color(hover ? "hover_color" : "fg_color");
        look.border = look.fill;
    } else {
        // An unticked box takes the color behind it, so only its border is seen.
        look.fill = look.behind;
        look.border = color(hover ? "hover_color" : "border_color");
    }
    box_.draw(0, y0, bw, bh, look);

    // The tick: a short stroke down to the lower left third, a long one up to the right.
    auto at = [&](double fx, double fy) {
        // Fractions of the box, not of the canvas. With a 24 by 24 box and y0 = 2, the first point
        // (0.25, 0.53) lands at (6, 14.72).
        return std::pair<double, double>{fx * bw, y0 + fy * bh};
    };
    auto [ax, ay] = at(0.25, 0.53);
    auto [bx, by] = at(0.43, 0.71);
    auto [cx, cy] = at(0.76, 0.31);
    Tk& tk = Tk::get();
    tk.call({path(), "coords", tick_, ax, ay, bx, by, cx, cy});
    // The stroke is an eighth of the smaller side, rounded, but at least 2: a 24 box gets 3, a 10
    // box gets 2.
    tk.call({path(), "itemconfigure", tick_, "-fill", color("checkmark_color"), "-width",
             std::max(2.0, std::round(std::min(bw, bh) / 8.0)), "-state",
             on ? "normal" : "hidden"});
    place_text(width, height, bw);
}

}  // namespace varokan::ui
