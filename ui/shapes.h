// Rounded rectangles on a Tk canvas with smooth corners.
//
// Tk's canvas draws no anti-aliased curves on X11, so each corner is a small picture
// computed here with 4×4 samples per pixel over the colour behind it, and the straight
// parts are plain rectangles. Corner pictures are shared by every widget that draws the
// same corner (radius, border, colours).
//
// A small rounded shape lying beneath everything else on its canvas (a button, a field,
// a card) over a known colour is one picture of the whole shape instead: one item in
// place of up to ten, shared by every widget of the same size and look, as the buttons
// and rows of a screen mostly are.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace varokan::ui {

struct RoundLook {
    int radius = 0;        // screen pixels
    int border_width = 0;  // screen pixels
    std::string fill;      // resolved colour; empty or "transparent": the behind colour
    std::string border;    // resolved colour
    std::string behind;    // the colour around the shape (the canvas background); empty or
                           // "transparent": see-through corners over the items beneath
    bool operator==(const RoundLook&) const = default;
};

class RoundRect {
  public:
    ~RoundRect();
    RoundRect(const RoundRect&) = delete;
    RoundRect& operator=(const RoundRect&) = delete;
    // Items are made on `canvas` with the tag `tag`, below the canvas's other items;
    // `first` says the shape is the first thing drawn on its canvas, so nothing lies
    // beneath it to go under.
    RoundRect(std::string canvas, std::string tag, bool first = false);
    // Draws or moves the shape; does nothing when neither box nor look changed.
    void draw(int x, int y, int w, int h, const RoundLook& look);
    const std::string& tag() const { return tag_; }
    const RoundLook& look() const { return look_; }

    // What one item shows: its coordinates (corners use the first two) and its picture
    // (corners) or fill colour (bands and edges).
    struct Part {
        std::array<int, 4> coords;
        std::string option;
    };
    static constexpr size_t CORNERS = 4;  // the parts before the bands are corners
    static constexpr size_t ANCHOR = 4;   // the first band, made even when it shows nothing

  private:
    // Whether the shape is drawn as one picture, and drawing it so.
    bool as_picture(int w, int h, const RoundLook& look) const;
    void draw_picture(bool moved, bool drawn_before);
    void drop_picture();
    void drop_items();
    std::string create_item(size_t index, const Part& p);
    void make_items(const std::vector<Part>& parts);
    void update_item(size_t index, const Part& p);
    std::string canvas_;
    std::string tag_;
    bool first_ = false;
    // 4 corners, 2 fill bands, 4 border edges; "" for a part not made yet (it showed
    // nothing so far).
    std::vector<std::string> items_;
    std::vector<Part> parts_;         // what each item was last given
    std::string picture_item_, picture_;  // the item and picture of a shape drawn whole
    int x_ = -1, y_ = -1, w_ = -1, h_ = -1;
    RoundLook look_;
};

// The name of the shared corner picture (quadrant 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right); made on first use.
std::string corner_image(int quadrant, const RoundLook& look);
// How many corner pictures were made (tests of the cache read it).
size_t corner_images_made();
// How many pictures of whole shapes are kept now, in use or ready for reuse.
size_t shape_pictures_kept();

}  // namespace varokan::ui
