/*
 * Draws a rounded shape with text or a picture on a canvas, and turns pointer events into a hover
 * fill and a command. request_size hands the content to content_, which measures it; draw then
 * paints the shape and places that content, so the measuring must come first. Hover changes go
 * straight to draw, as they alter only the fill.
 */
#include "ui/button.h"

#include "ui/theme.h"

namespace varokan::ui {

Button::Button(Widget* parent, const Record& options, Callback command)
    : Button(parent, "Button", options, std::move(command)) {}

Button::Button(Widget* parent, const std::string& kind, const Record& options, Callback command)
    : Themed(parent, kind, options, "hand2", Making::AtFirstRequest),
      shape_(path(), "shape", true),
      content_(path()),
      command_(std::move(command)) {
    if (!has("width")) opts_["width"] = 140;
    if (!has("height")) opts_["height"] = 28;
    on_hover_and_click([this](bool on) { set_hover(on); }, [this] { invoke(); });
    // Comes last because it needs the fallback sizes above.
    redraw();
}

void Button::invoke() {
    // Calling an empty std::function would throw, so a button without a command does nothing.
    if (disabled() || !command_) return;
    Callback run = command_;  // the command may destroy this button
    run();
}

void Button::set_hover(bool on) {
    // Only switching on is refused; switching off still passes, so a button disabled while lit can
    // go dark.
    if (on && (disabled() || (has("hover") && !opts_["hover"].get<bool>()))) on = false;
    if (on == hovered_) return;
    hovered_ = on;
    draw(std::max(drawn_w_, 1), std::max(drawn_h_, 1));
}

std::string Button::current_fill() const {
    const std::string fill = mode_color(cget("fg_color"));
    if (hovered_ && has("hover_color")) {
        const std::string hover = mode_color(cget("hover_color"));
        // An empty hover color falls through to the normal fill; a transparent one shows the color
        // behind the button.
        if (!hover.empty()) return is_transparent(hover) ? behind() : hover;
    }
    return fill;
}

void Button::request_size() {
    const std::string text_color = disabled() && has("text_color_disabled")
                                       ? color("text_color_disabled")
                                       : color("text_color");
    auto [cw, ch] = content_.set(text("text"), font(), text_color, 0, "center",
                                 mode_color(cget("image")), text("compound"));
    // At scale 1, radius 12 and border 2 give max(6, 6 + 2) = 8, so content 150 wide asks for 166
    // instead of the default 140.
    const int pad = std::max(px(6), scaled("corner_radius") / 2 + scaled("border_width"));
    request(std::max(scaled("width"), cw + 2 * pad), std::max(scaled("height"), ch + px(4)));
}

void Button::draw(int width, int height) {
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.fill = current_fill();
    look.border = color("border_color");
    look.behind = behind();
    shape_.draw(0, 0, width, height, look);
    // Keep equal to the pad in request_size, or content anchored to a side would not fit the room
    // asked for.
    const int pad = std::max(px(6), look.radius / 2 + look.border_width);
    content_.place(width, height, pad, 0, has("anchor") ? text("anchor") : "center");
}

}  // namespace varokan::ui
