// The text and picture inside a label or button: canvas items that are measured and
// placed by anchor, with the picture beside, above or below the text ("compound").
#pragma once

#include <string>
#include <utility>

namespace varokan::ui {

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
    const std::string& text_item() const { return text_; }

  private:
    void make();
    std::string canvas_;
    std::string text_, image_;
    int text_w_ = 0, text_h_ = 0, image_w_ = 0, image_h_ = 0;
    int text_x_ = 0, text_y_ = 0, image_x_ = 0, image_y_ = 0;  // where the items are now
    std::string compound_ = "left";
    bool has_text_ = false, has_image_ = false;
};

}  // namespace varokan::ui
