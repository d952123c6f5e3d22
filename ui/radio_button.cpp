/*
 * Draws a radio button as a ring whose border width and colour show its state. Whether it is
 * selected is not stored but found by comparing the group's shared value with its own, so drawing
 * asks afresh each time.
 */
#include "ui/radio_button.h"

#include <algorithm>

#include "ui/theme.h"

namespace varokan::ui {

RadioButton::RadioButton(Widget* parent, const Record& options, Callback command)
    : Toggle(parent, "RadioButton", options, std::move(command), false), ring_(path(), "ring") {
    if (!has("radiobutton_width")) opts_["radiobutton_width"] = 22;
    if (!has("radiobutton_height")) opts_["radiobutton_height"] = 22;
    if (!has("border_width_unchecked")) opts_["border_width_unchecked"] = 3;
    if (!has("border_width_checked")) opts_["border_width_checked"] = 6;
    if (!has("value")) opts_["value"] = "";
    redraw();
}

void RadioButton::deselect() {
    // Only the selected button may empty the variable; otherwise another button's choice would be
    // lost.
    if (selected())
        set_value("");
    else
        refresh();
}

void RadioButton::invoke() {
    if (disabled()) return;
    // Clicking a selected button writes nothing, yet the command still runs.
    if (!selected()) select();
    run_command();
}

void RadioButton::request_size() {
    request_with_text(scaled("radiobutton_width"), scaled("radiobutton_height"));
}

void RadioButton::draw(int width, int height) {
    const int rw = scaled("radiobutton_width"), rh = scaled("radiobutton_height");
    const bool on = selected();
    const bool hover = hovered() && !disabled() && has("hover_color");
    // A ring is a rounded square whose radius is half its side; its corner pictures are
    // blended, so the circle is smooth.
    RoundLook look;
    // Half of 22 is 11, a full circle; border 3 leaves a hole 16 across, border 6 one of 10.
    look.radius = std::min(rw, rh) / 2;
    look.border_width = on ? scaled("border_width_checked") : scaled("border_width_unchecked");
    look.behind = behind();
    // Filling with the background colour makes the hole look see-through.
    look.fill = look.behind;
    look.border = color(hover ? "hover_color" : on ? "fg_color" : "border_color");
    ring_.draw(0, (height - rh) / 2, rw, rh, look);
    place_text(width, height, rw);
}

}  // namespace varokan::ui
