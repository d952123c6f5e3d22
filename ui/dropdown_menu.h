// The drop-down list of option menus and combo boxes, and the drawing parts those
// widgets share (an arrow picture and a rectangle with a chosen set of rounded corners).
//
// The list is a plain Tk top level without window-manager decoration holding one canvas
// of rows. While it is open it holds a local grab, so a press anywhere else in the
// program reaches it and closes it; Escape closes it too, and so does the program losing
// the keyboard to another one. Closing gives the grab back to whoever held it before (a
// modal dialog) and puts the keyboard focus back where it was.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/widget.h"

namespace varokan::ui {

// A down-pointing triangle `width` × `height` screen pixels in `color`, its edges
// smoothed by 4×4 samples per pixel into the alpha channel (so it sits on any fill).
// Shared by every widget that asks for the same size and colour.
std::string arrow_image(int width, int height, const std::string& color);

// The texts of a list option (numbers as their text); a single text gives one value.
std::vector<std::string> texts_of(const Record& list);

// `text` shortened with "…" so that it is at most `max_px` wide in `font` (whole UTF-8
// characters are dropped, never half of one).
std::string elide_text(const std::string& text, const std::string& font, int max_px);

// A filled rectangle whose rounded corners are chosen (the left or right end of a
// joined row of parts). Items are made on first draw below the canvas's other items,
// or just above the items tagged `above` when that is given.
class PartRoundRect {
  public:
    enum Corners {
        TopLeft = 1,
        TopRight = 2,
        BottomLeft = 4,
        BottomRight = 8,
        Left = TopLeft | BottomLeft,
        Right = TopRight | BottomRight,
        All = Left | Right,
        None = 0
    };
    PartRoundRect(std::string canvas, std::string tag, int corners, std::string above = "");
    void set_corners(int corners) { corners_ = corners; }
    // A ring `width` wide in `color` drawn around the rounded corners only, outside the
    // box: a part that sits inset in a rounded frame (a segment) then carries the frame's
    // own corner, so that the corner blends into what is outside the frame.
    void set_ring(int width, const std::string& color) {
        ring_ = std::max(width, 0), ring_color_ = color;
    }
    // Draws or moves the shape; does nothing when nothing changed. `radius` is clamped
    // to half the shorter side; the corner pictures blend into `behind`.
    void draw(int x, int y, int w, int h, int radius, const std::string& fill,
              const std::string& behind);
    // Deletes the items (a row of parts being rebuilt).
    void remove();
    const std::string& tag() const { return tag_; }
    const std::string& fill() const { return fill_; }

  private:
    void make_items();
    std::string canvas_, tag_, above_;
    int corners_ = All;
    std::vector<std::string> items_;  // 4 corner pictures, 3 fill bands
    int x_ = -1, y_ = -1, w_ = -1, h_ = -1, r_ = -1, drawn_corners_ = -1;
    int ring_ = 0, drawn_ring_ = -1;
    std::string fill_, behind_, ring_color_, drawn_ring_color_;
};

class DropdownMenu : public Widget {
  public:
    using Pick = std::function<void(const std::string&)>;
    // Options (theme kind "DropdownMenu"): fg_color, hover_color, text_color, font,
    // max_height (logical; longer lists scroll). `on_pick` gets the chosen value after
    // the list has closed.
    DropdownMenu(Widget* owner, const Record& options = Record::object(), Pick on_pick = {});
    ~DropdownMenu() override;

    void set_values(std::vector<std::string> values);
    const std::vector<std::string>& values() const { return values_; }
    void set_command(Pick on_pick) { on_pick_ = std::move(on_pick); }
    // Runs after each close (picked, Escape, press outside), e.g. to drop a hover look.
    void set_on_close(Callback fn) { on_close_ = std::move(fn); }

    // Shows the list under `anchor` (above it when the screen has no room below), at
    // least as wide as the anchor, with the row of `current` marked. An empty list, or
    // one for an anchor not on screen, does not open. The anchor must outlive the open
    // list (the owner itself, usually).
    void open(const Widget& anchor, const std::string& current);
    void close();
    bool is_open() const { return open_; }

    void configure(const Record& options) override;
    // Takes the list's look from the widget that owns it: its dropdown_fg_color,
    // dropdown_hover_color, dropdown_text_color and dropdown_font (else its font).
    void follow_owner(const Widget& owner);
    Record cget(const std::string& key) const override;

    // The canvas holding the rows (tests press on it; its path starts with path()).
    const std::string& list_path() const { return canvas_; }
    // Row height in screen pixels; row i spans [i*h, (i+1)*h) of the list's content.
    int row_height() const { return row_h_; }
    // The marked row (pointer or arrow keys), -1 for none.
    int highlighted() const { return highlight_; }
    // The fill item of row i (tests read its colour).
    std::string row_item(int i) const;

  protected:
    void redraw() override;

  private:
    std::string color(const std::string& key) const;
    void ensure_window();
    void layout(const std::string& current, int min_width);
    void place_under(const Widget& anchor);
    void take_grab(int attempts_left);
    void set_highlight(int i);
    void see(int i);
    int row_at_root(int x_root, int y_root) const;
    bool inside(int x_root, int y_root) const;
    void pick(int i);
    void move_thumb(double first, double last);

    Record opts_;
    Pick on_pick_;
    Callback on_close_;
    std::vector<std::string> values_;
    std::string canvas_, thumb_;
    std::vector<std::string> rects_, texts_;
    bool made_ = false, open_ = false;
    int row_h_ = 0, content_h_ = 0, view_h_ = 0, view_w_ = 0;
    int highlight_ = -1;
    std::string prev_grab_, prev_focus_, grab_timer_;
    bool prev_grab_global_ = false;
    const Widget* anchor_ = nullptr;
    std::string current_;
};

}  // namespace varokan::ui
