#include "ui/content.h"

#include <algorithm>

#include "ui/tcl.h"

namespace varokan::ui {

namespace {
constexpr int GAP = 6;  // between picture and text

int to_int(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

void ContentItems::set_text(const TextLook& look) {
    Tk& tk = Tk::get();
    if (text_.empty()) {
        // Made with everything at once: one call instead of making and configuring.
        text_ = tk.call({canvas_, "create", "text", 0, 0, "-anchor", "nw", "-text", look.text,
                         "-font", look.font, "-fill", look.color, "-width", look.wrap,
                         "-justify", look.justify});
    } else if (look == text_look_) {
        return;  // same text in the same font: the measure still holds
    } else {
        tk.call({canvas_, "itemconfigure", text_, "-text", look.text, "-font", look.font, "-fill",
                 look.color, "-width", look.wrap, "-justify", look.justify});
        if (look.measured_as(text_look_)) {
            text_look_ = look;
            return;  // only the colour changed
        }
    }
    text_look_ = look;
    text_w_ = text_h_ = 0;
    if (look.text.empty()) return;
    auto box = split_list(tk.call({canvas_, "bbox", text_}));
    if (box.size() == 4) {
        text_w_ = to_int(box[2]) - to_int(box[0]);
        text_h_ = to_int(box[3]) - to_int(box[1]);
    }
}

void ContentItems::set_image(const std::string& image) {
    Tk& tk = Tk::get();
    if (image_.empty() && !image.empty()) {
        // No item until there is a picture; it lies just beneath the text, above the
        // shape under both.
        image_ = tk.call({canvas_, "create", "image", image_x_, image_y_, "-anchor", "nw",
                          "-image", image});
        tk.call({canvas_, "lower", image_, text_});
    } else if (!image_.empty() && image != image_name_) {
        tk.call({canvas_, "itemconfigure", image_, "-image", image});
    }
    image_name_ = image;
    image_w_ = image_h_ = 0;
    if (image.empty()) return;
    // Measured each time: a photo keeps its name when its picture is put in again.
    image_w_ = to_int(tk.call({"image", "width", image}));
    image_h_ = to_int(tk.call({"image", "height", image}));
}

std::pair<int, int> ContentItems::set(const std::string& text, const std::string& font,
                                      const std::string& color, int wrap,
                                      const std::string& justify, const std::string& image,
                                      const std::string& compound) {
    has_text_ = !text.empty();
    has_image_ = !image.empty();
    compound_ = compound.empty() ? "left" : compound;
    set_text(TextLook{text, font, color, std::max(wrap, 0), justify.empty() ? "center" : justify});
    set_image(image);
    const bool side = compound_ == "left" || compound_ == "right";
    const int gap = has_text_ && has_image_ ? GAP : 0;
    if (side) return {text_w_ + image_w_ + gap, std::max(text_h_, image_h_)};
    return {std::max(text_w_, image_w_), text_h_ + image_h_ + gap};
}

void ContentItems::place(int w, int h, int padx, int pady, const std::string& anchor) {
    if (text_.empty()) return;
    const bool side = compound_ == "left" || compound_ == "right";
    const int gap = has_text_ && has_image_ ? GAP : 0;
    const int cw = side ? text_w_ + image_w_ + gap : std::max(text_w_, image_w_);
    const int ch = side ? std::max(text_h_, image_h_) : text_h_ + image_h_ + gap;
    int x = (w - cw) / 2, y = (h - ch) / 2;
    const std::string a = anchor == "center" ? "" : anchor;  // compass letters only
    if (a.find('w') != std::string::npos) x = padx;
    if (a.find('e') != std::string::npos) x = w - padx - cw;
    if (a.find('n') != std::string::npos) y = pady;
    if (a.find('s') != std::string::npos) y = h - pady - ch;
    int ix = x, iy = y, tx = x, ty = y;
    if (compound_ == "left")
        tx = x + image_w_ + gap, iy = y + (ch - image_h_) / 2, ty = y + (ch - text_h_) / 2;
    else if (compound_ == "right")
        ix = x + text_w_ + gap, iy = y + (ch - image_h_) / 2, ty = y + (ch - text_h_) / 2;
    else if (compound_ == "top")
        ty = y + image_h_ + gap, ix = x + (cw - image_w_) / 2, tx = x + (cw - text_w_) / 2;
    else
        ix = x + (cw - image_w_) / 2, iy = y + text_h_ + gap, tx = x + (cw - text_w_) / 2;
    // Items that stay where they are are not moved again (a redraw at the same size).
    Tk& tk = Tk::get();
    if (tx != text_x_ || ty != text_y_) tk.call({canvas_, "coords", text_, tx, ty});
    if (!image_.empty() && (ix != image_x_ || iy != image_y_))
        tk.call({canvas_, "coords", image_, ix, iy});
    text_x_ = tx, text_y_ = ty, image_x_ = ix, image_y_ = iy;
}

void ContentItems::recolor(const std::string& color) {
    if (text_.empty() || color == text_look_.color) return;
    Tk::get().call({canvas_, "itemconfigure", text_, "-fill", color});
    text_look_.color = color;
}

}  // namespace varokan::ui
