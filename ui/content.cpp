#include "ui/content.h"

#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <map>

#include "ui/keepers.h"
#include "ui/tcl.h"

namespace varokan::ui {

namespace {
constexpr int GAP = 6;  // between picture and text
// A canvas counts half the insertion cursor's width (2 px by default) on each side of a
// text item's box.
constexpr int CURSOR_ALLOWANCE = 1;

Tk_Justify justify_of(const std::string& justify) {
    if (justify == "left") return TK_JUSTIFY_LEFT;
    if (justify == "right") return TK_JUSTIFY_RIGHT;
    return TK_JUSTIFY_CENTER;
}

// A wrapped text never breaks between an amount and the manat sign after it: the blank
// before the sign becomes a no-break space, which Tk does not break at.
std::string amounts_kept_whole(const std::string& text) {
    static const std::string before_sign = " \u20BC", kept = "\u00A0\u20BC";
    std::string out = text;
    for (size_t at = out.find(before_sign); at != std::string::npos; at = out.find(before_sign, at + kept.size()))
        out.replace(at, before_sign.size(), kept);
    return out;
}

}  // namespace

std::pair<int, int> canvas_text_size(const std::string& text, const std::string& font, int wrap,
                                     const std::string& justify) {
    if (text.empty()) return {0, 0};
    // The text as Tcl holds it, as the canvas item will get it.
    const Arg word(text);
    int bytes = 0;
    const char* s = Tcl_GetStringFromObj(word.obj(), &bytes);
    int w = 0, h = 0;
    Tk_TextLayout layout = Tk_ComputeTextLayout(kept_font(font), s, Tcl_NumUtfChars(s, bytes),
                                                std::max(wrap, 0), justify_of(justify), 0, &w, &h);
    Tk_FreeTextLayout(layout);
    return {w + 2 * CURSOR_ALLOWANCE, h};
}

std::pair<int, int> ContentItems::set(const std::string& text, const std::string& font,
                                      const std::string& color, int wrap,
                                      const std::string& justify, const std::string& image,
                                      const std::string& compound) {
    has_text_ = !text.empty();
    has_image_ = !image.empty();
    compound_ = compound.empty() ? "left" : compound;
    const TextLook look{wrap > 0 ? amounts_kept_whole(text) : text, font, color, std::max(wrap, 0),
                        justify.empty() ? "center" : justify};
    if (!measured_ || !look.measured_as(wanted_)) {
        std::tie(text_w_, text_h_) = canvas_text_size(look.text, look.font, look.wrap, look.justify);
        measured_ = true;
    }
    wanted_ = look;
    // A text item made already shows the new text at once: screens read its box right
    // after. The first is made by the first `place`, in its place.
    if (!text_.empty()) show_text(text_x_, text_y_);
    image_name_ = image;
    image_w_ = image_h_ = 0;
    if (has_image_) {
        // Measured each time: a photo keeps its name when its picture is put in again.
        Tk& tk = Tk::get();
        image_w_ = to_int(tk.call({"image", "width", image}));
        image_h_ = to_int(tk.call({"image", "height", image}));
    }
    const bool side = compound_ == "left" || compound_ == "right";
    const int gap = has_text_ && has_image_ ? GAP : 0;
    if (side) return {text_w_ + image_w_ + gap, std::max(text_h_, image_h_)};
    return {std::max(text_w_, image_w_), text_h_ + image_h_ + gap};
}

void ContentItems::show_text(int x, int y) {
    Tk& tk = Tk::get();
    const TextLook& look = wanted_;
    if (text_.empty()) {
        // Made with everything at once: one call.
        text_ = tk.call({canvas_, "create", "text", x, y, "-anchor", "nw", "-text", look.text,
                         "-font", look.font, "-fill", look.color, "-width", look.wrap,
                         "-justify", look.justify});
    } else {
        if (look != shown_)
            tk.call({canvas_, "itemconfigure", text_, "-text", look.text, "-font", look.font,
                     "-fill", look.color, "-width", look.wrap, "-justify", look.justify});
        // An item that stays where it is is not moved again (a redraw at the same size).
        if (x != text_x_ || y != text_y_) tk.call({canvas_, "coords", text_, x, y});
    }
    shown_ = look;
    text_x_ = x, text_y_ = y;
}

void ContentItems::show_image(int x, int y) {
    Tk& tk = Tk::get();
    if (image_.empty()) {
        if (image_name_.empty()) return;
        // No item until there is a picture; it lies just beneath the text, above the
        // shape under both.
        image_ = tk.call({canvas_, "create", "image", x, y, "-anchor", "nw", "-image", image_name_});
        tk.call({canvas_, "lower", image_, text_});
    } else {
        if (image_name_ != image_shown_) tk.call({canvas_, "itemconfigure", image_, "-image", image_name_});
        if (x != image_x_ || y != image_y_) tk.call({canvas_, "coords", image_, x, y});
    }
    image_shown_ = image_name_;
    image_x_ = x, image_y_ = y;
}

void ContentItems::place(int w, int h, int padx, int pady, const std::string& anchor) {
    if (!measured_) return;  // nothing set yet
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
    show_text(tx, ty);
    show_image(ix, iy);
}

void ContentItems::recolor(const std::string& color) {
    wanted_.color = color;
    if (text_.empty() || color == shown_.color) return;
    Tk::get().call({canvas_, "itemconfigure", text_, "-fill", color});
    shown_.color = color;
}

}  // namespace varokan::ui
