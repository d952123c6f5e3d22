// Scrolling a scrollable frame by dragging a finger over it on a touch screen. One object
// per window: the canvas the last wired frame scrolls and the drag now held.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "app/kits/kit_command.h"
#include "ui/widget.h"

namespace varokan::app {

class TouchScroll {
  public:
    // The bound handlers end with this object.
    TouchScroll() = default;
    TouchScroll(const TouchScroll&) = delete;
    TouchScroll& operator=(const TouchScroll&) = delete;

    // Lets a finger drag scroll the scrollable frame `scroll_frame`: its scrolling canvas
    // becomes the one drags scroll (the last frame wired wins) and the frame and that canvas
    // take _touch_press and _touch_move, added to their other bindings. Anything that is
    // not a live scrollable frame is left alone.
    void _enable_touch_scroll(ui::Widget* scroll_frame);
    // A press: its screen y is where the drag starts; nothing is dragged yet.
    ui::Flow _touch_press(const ui::Event& e);
    // A move with the button held: from 6 px away from the last place on, the canvas of
    // `_touch_canvas` scrolls (the finger up moves the content up) by half the distance in
    // units, and that place moves to here. A tap on a tile reads `_touch_dragged` on release.
    ui::Flow _touch_move(const ui::Event& e);

    std::string _touch_canvas;    // Tk path of the canvas drags scroll; "" for none
    std::optional<int> _touch_y;  // screen y of the last press or scroll step
    bool _touch_dragged = false;  // the press now held has scrolled
    std::string _touch_press_cmd, _touch_move_cmd;  // the bound scripts, made once

  private:
    KitCommand press_cmd_, move_cmd_;
};

}  // namespace varokan::app
