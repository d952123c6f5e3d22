// Scrolling a scrollable frame by dragging a finger over it on a touch screen.
#include "app/kits/touch_scroll.h"

#include <cstdlib>

#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

constexpr int DRAG_THRESHOLD = 6;  // screen px a finger moves before the content follows

}  // namespace

void TouchScroll::_enable_touch_scroll(ui::Widget* scroll_frame) {
    auto* frame = dynamic_cast<ui::ScrollableFrame*>(scroll_frame);
    if (!frame || !frame->exists()) return;
    ui::Tk& tk = ui::Tk::get();
    const std::string canvas = frame->canvas_path();
    if (canvas.empty() || tk.call({"winfo", "exists", canvas}) != "1") return;
    _touch_canvas = canvas;
    // One pair of handlers serves every surface wired to them, for the window's life.
    if (_touch_press_cmd.empty()) {
        _touch_press_cmd =
            "+" + press_cmd_.make([this](const ui::Event& e) { return _touch_press(e); });
        _touch_move_cmd =
            "+" + move_cmd_.make([this](const ui::Event& e) { return _touch_move(e); });
    }
    for (const std::string& target : {frame->path(), canvas}) {
        tk.call({"bind", target, "<ButtonPress-1>", _touch_press_cmd});
        tk.call({"bind", target, "<B1-Motion>", _touch_move_cmd});
    }
}

ui::Flow TouchScroll::_touch_press(const ui::Event& e) {
    _touch_y = e.y_root;
    _touch_dragged = false;
    return ui::Flow::Go;
}

ui::Flow TouchScroll::_touch_move(const ui::Event& e) {
    const int dy = _touch_y.value_or(e.y_root) - e.y_root;
    if (std::abs(dy) < DRAG_THRESHOLD) return ui::Flow::Go;
    _touch_dragged = true;
    _touch_y = e.y_root;
    if (_touch_canvas.empty()) return ui::Flow::Go;
    try {
        ui::Tk& tk = ui::Tk::get();
        // Finger up (dy > 0) shows what lies below; half the distance, toward zero.
        if (tk.call({"winfo", "exists", _touch_canvas}) == "1")
            tk.call({_touch_canvas, "yview", "scroll", dy / 2, "units"});
    } catch (const ui::TclError&) {
        // The canvas went away during the drag.
    }
    return ui::Flow::Go;
}

}  // namespace varokan::app
