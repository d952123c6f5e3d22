/*
 * Measures and places a text or picture over a rounded fill. request_size() hands the content its
 * current options and asks for room from the size that comes back; draw() only paints the fill and
 * positions that content.
 */
#include "ui/label.h"

#include "ui/theme.h"

namespace varokan::ui {

Label::Label(Widget* parent, const Record& options)
    : Themed(parent, "Label", options, "", Making::AtFirstRequest),
      shape_(path(), "shape", true),
      content_(path()) {
    if (!has("width")) opts_["width"] = 0;
    if (!has("height")) opts_["height"] = 28;
    redraw();
}

void Label::request_size() {
    auto [cw, ch] = content_.set(text("text"), font(), color("text_color"), scaled("wraplength"),
                                 text("justify"), mode_color(cget("image")), text("compound"));
    // Must match the padding in draw(). With padx 1, corner radius 12 and no scaling it is 1 + 6 =
    // 7, so content 50 wide asks for 64.
    const int pad = px(number("padx", 1)) + scaled("corner_radius") / 2;
    const bool keep_height = has("keep_height") && opts_["keep_height"] == true;
    request(std::max(scaled("width"), cw + 2 * pad), keep_height ? scaled("height") : std::max(scaled("height"), ch));
}

void Label::draw(int width, int height) {
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.fill = mode_color(cget("fg_color"));
    look.behind = behind();
    shape_.draw(0, 0, width, height, look);
    const int pad = px(number("padx", 1)) + look.radius / 2;
    content_.place(width, height, pad, 0, has("anchor") ? text("anchor") : "center");
}

}  // namespace varokan::ui
