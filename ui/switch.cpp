/*
 * Draws an on/off switch as two rounded shapes on one canvas, with the position and colours worked
 * out afresh from the options and the on state at each draw.
 */
#include "ui/switch.h"

#include <algorithm>

#include "ui/theme.h"

namespace varokan::ui {

Switch::Switch(Widget* parent, const Record& options, Callback command)
    : Toggle(parent, "Switch", options, std::move(command), true),
      track_(path(), "track"),
      knob_(path(), "knob") {
    // Defaults fill only the options the caller left out, and must be in place before redraw(),
    // since drawing reads them.
    if (!has("width")) opts_["width"] = 46;
    if (!has("height")) opts_["height"] = 24;
    if (!has("switch_width")) opts_["switch_width"] = 42;
    if (!has("switch_height")) opts_["switch_height"] = 22;
    redraw();
}

// At scale 1 the defaults give (46 - 42) / 2 = 2; a track wider than "width" starts at 0.
int Switch::track_x() const { return std::max(0, (scaled("width") - scaled("switch_width")) / 2); }

void Switch::request_size() {
    request_with_text(track_x() + scaled("switch_width"), scaled("switch_height"));
}

void Switch::draw(int width, int height) {
    const int tw = scaled("switch_width"), th = scaled("switch_height");
    const int x0 = track_x();
    const int y0 = (height - th) / 2;
    const bool on = is_on();

    RoundLook track;
    track.radius = has("corner_radius") ? scaled("corner_radius") : th / 2;
    track.fill = on ? color("progress_color") : color("fg_color");
    track.behind = behind();
    track_.draw(x0, y0, tw, th, track);

    // The knob is a circle inset from the track's ends, drawn see-through at its edge so
    // that it blends onto the track's colour.
    const int inset = std::max(1, th / 11);
    // With th 22, inset is 2 and d 18, so the knob's x is 4 when off and 24 when on.
    const int d = std::max(2, th - 2 * inset);
    RoundLook knob;
    knob.radius = d / 2;
    const bool hover = hovered() && !disabled() && has("button_hover_color");
    knob.fill = color(hover ? "button_hover_color" : "button_color");
    knob.behind = "";
    knob_.draw(on ? x0 + tw - inset - d : x0 + inset, y0 + inset, d, d, knob);
    // New shapes go beneath the canvas's other items, so the knob, made after the track, would be
    // hidden until raised.
    if (!stacked_) {
        Tk::get().call({path(), "raise", knob_.tag(), track_.tag()});
        stacked_ = true;
    }
    place_text(width, height, x0 + tw);
}

}  // namespace varokan::ui
