// What the reservation and wish list windows share: the window over the main window with
// its card, the input grab taken a moment after it opens, and the end of a window whose
// object lives as long as it does.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "ui/window.h"

namespace varokan::ui {
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// A window titled `title`, transient for the main window, with a card of the palette's
// card colour (corner radius `radius`, 10 from the window edges) filling it.
struct WindowFrame {
    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;
};
WindowFrame open_window_frame(AppContext& ctx, const std::string& title, int radius);

// `ms` later the window takes the input grab and, when given, `first` the focus.
void grab_after(ui::Toplevel* win, int ms, ui::Widget* first = nullptr);

// Destroys `win` (once) and lets go of the object `self` that lived with it; the object
// may end here, so the caller touches none of its members afterwards.
template <class T>
void end_window(ui::Toplevel*& win, std::shared_ptr<T>& self) {
    if (!win) return;
    const std::shared_ptr<T> ending = std::move(self);
    ui::Toplevel* w = win;
    win = nullptr;
    w->destroy();
}

}  // namespace varokan::app
