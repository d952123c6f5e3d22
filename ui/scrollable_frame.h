// A themed scrollable frame: a rounded container (what pack/grid/place act on) holding
// a Tk canvas that scrolls an inner frame, where the children go, and a themed scroll bar.
//
// - Vertical (default) or horizontal. The inner frame takes the canvas's width
//   (vertical) or height (horizontal); the other way it is as long as its content.
// - width/height are the visible area in logical pixels; the scroll bar comes on top.
// - The scroll bar is hidden while the content fits and comes back when it does not; the
//   canvas then takes its room.
// - The mouse wheel scrolls 90 logical pixels a notch, keeping the fraction of a pixel
//   for the next notch (the canvas scrolls by single pixels), over any child inside.
//   X11 sends the wheel as buttons 4 and 5; <MouseWheel> with its delta is taken too.
//   Shift+wheel over a vertical frame is left to other handlers; nothing happens while
//   the content fits (a frame around it may scroll instead).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ui/scrollbar.h"
#include "ui/themed.h"

namespace varokan::ui {

class ScrollableFrame : public Themed {
  public:
    // Options: orientation ("vertical"/"horizontal", fixed when made), width, height (the visible
    // area; 200×200), fg_color, corner_radius, border_width, border_color (a frame's theme values
    // unless given), scrollbar_fg_color, scrollbar_button_color, scrollbar_button_hover_color.
    ScrollableFrame(Widget* parent, const Record& options = Record::object());
    ~ScrollableFrame() override;

    // Children made with make<>() are put in the scrolling inner frame.
    const std::string& inner() const override { return inner_.empty() ? path() : inner_; }
    // Geometry calls act on the container, which is this widget's own canvas.
    const std::string& outer() const override { return path(); }

    bool vertical() const { return text("orientation") != "horizontal"; }
    // The Tk canvas that scrolls (yview, bbox, scrollregion, yscrollincrement...).
    const std::string& canvas_path() const { return canvas_; }
    Scrollbar* scrollbar() const { return scrollbar_.get(); }
    // The visible part of the content as fractions (the canvas's yview, or xview).
    std::pair<double, double> view() const;
    // Shows the scroll bar when the content does not fit and hides it when it does.
    void hide_scrollbar_if_fits();
    bool scrollbar_shown() const { return bar_shown_; }
    // Scrolls as the wheel does (notches > 0: down or right); false when there was nothing
    // to scroll (the content fits, or Shift on a vertical frame).
    bool scroll_notches(double notches, bool shift = false);
    // Moves the view so that its start is at `fraction` of the content.
    void scroll_to(double fraction);

  protected:
    void draw(int width, int height) override;
    void request_size() override;
    void redraw() override;
    std::vector<std::string> event_targets() const override { return {path(), canvas_, inner_}; }

  private:
    int inset() const;
    int bar_thickness() const;
    void place_parts(int width, int height);
    void on_view(double first, double last);
    void on_canvas_size(int w, int h);
    void on_content_size(int w, int h);

    RoundRect shape_;
    std::unique_ptr<Scrollbar> scrollbar_;  // not among children(): clearing rows keeps it
    std::string canvas_, inner_, window_item_, tag_;
    int canvas_w_ = 0, canvas_h_ = 0, content_w_ = 0, content_h_ = 0;
    double carry_ = 0;  // screen pixels of wheel scrolling not yet done
    bool bar_shown_ = false;
};

}  // namespace varokan::ui
