#include "ui/frame.h"

#include "ui/theme.h"

namespace varokan::ui {

namespace {
// A frame inside a frame takes the theme's second surface colour, so that cards on a
// panel stand out without every screen naming a colour.
Record with_surface(Widget* parent, const Record& options) {
    Record o = options.is_object() ? options : Record::object();
    if (!o.contains("fg_color") && parent && parent->kind() == "Frame")
        o["fg_color"] = theme_value("Frame", "top_fg_color");
    return o;
}
}  // namespace

Frame::Frame(Widget* parent, const Record& options) : Frame(parent, "Frame", options) {}

Frame::Frame(Widget* parent, const std::string& kind, const Record& options)
    : Themed(parent, kind, with_surface(parent, options), "", Making::AtFirstRequest),
      shape_(path(), "shape", true) {
    if (!has("width")) opts_["width"] = 200;
    if (!has("height")) opts_["height"] = 200;
    redraw();
}

void Frame::request_size() { request(scaled("width"), scaled("height")); }

void Frame::draw(int width, int height) {
    // A frame is first drawn once placed: it is mostly stretched by its geometry manager,
    // and what it would draw at its requested size would all be moved at once.
    if (drawn_w_ == 0) return;
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.fill = mode_color(cget("fg_color"));
    look.border = color("border_color");
    look.behind = behind();
    shape_.draw(0, 0, width, height, look);
}

}  // namespace varokan::ui
