// The text and picture inside a label or button: canvas items that are measured and
// placed by anchor, with the picture beside, above or below the text ("compound").
//
// `set` measures the text through Tk's own layout (no command through Tcl) and gives a
// text item made already its new look at once; `place` moves the items, making the text
// item on the first drawing, in its look and place, and the picture's once there is one.
#pragma once

#include <string>
#include <utility>

namespace varokan::ui {

// The room a canvas text item takes with this text, font (a Tk font name), wrap width
// (screen px, 0 none) and justification: what the canvas's bounding box reports, the
// allowance for the insertion cursor on both sides included. Empty text takes none.
std::pair<int, int> canvas_text_size(const std::string& text, const std::string& font, int wrap,
                                     const std::string& justify);

class ContentItems {
  public:
    explicit ContentItems(std::string canvas) : canvas_(std::move(canvas)) {}
    // Sets text, font, colour, wrap width (screen px, 0 none), justification and
    // picture (a Tk image name or ""); returns the content's width and height.
    std::pair<int, int> set(const std::string& text, const std::string& font,
                            const std::string& color, int wrap, const std::string& justify,
                            const std::string& image, const std::string& compound);
    // Puts the content inside (0, 0, w, h) by anchor ("center", "w", "e", "n", "nw"...),
    // keeping padx/pady from the sides.
    void place(int w, int h, int padx, int pady, const std::string& anchor);
    void recolor(const std::string& color);
    // The text item; made by the first `place`.
    const std::string& text_item() const { return text_; }

  private:
    // What the text item shows.
    struct TextLook {
        std::string text, font, color;
        int wrap = 0;
        std::string justify;
        bool operator==(const TextLook&) const = default;
        // Whether the text takes the same room (only the colour may differ).
        bool measured_as(const TextLook& o) const {
            return text == o.text && font == o.font && wrap == o.wrap && justify == o.justify;
        }
    };
    void show_text(int x, int y);
    void show_image(int x, int y);
    std::string canvas_;
    // The items: the text is made on the first `place`, the picture only once there is one.
    std::string text_, image_;
    TextLook wanted_, shown_;  // what `set` asked for, what the text item has
    bool measured_ = false;
    std::string image_name_, image_shown_;
    int text_w_ = 0, text_h_ = 0, image_w_ = 0, image_h_ = 0;
    int text_x_ = 0, text_y_ = 0, image_x_ = 0, image_y_ = 0;  // where the items are now
    std::string compound_ = "left";
    bool has_text_ = false, has_image_ = false;
};

}  // namespace varokan::ui
