// What the suppliers' windows share beside their dialog frame (supplier_dialog_frame.h): the
// input grab taken a moment after opening, a transparent row of equal columns at the bottom
// of a card (packed before the rest, so that it keeps its height in a short window) and the
// emerald main button.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"
#include "ui/widget.h"

namespace varokan::ui {
class Button;
class Frame;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

// `win` takes the input grab 100 ms from now, as the suppliers' dialogs do.
void grab_later(ui::Toplevel* win);

// A row of `columns` columns of equal width packed at the bottom of `card` with `pack`'s
// padding; its buttons are gridded by the caller.
ui::Frame* bottom_button_row(ui::Widget* card, int columns, const Record& pack);
// The emerald button, 40 high with corner radius 12 and a bold text of `font_size`, unplaced.
ui::Button* emerald_button(ui::Widget* parent, const std::string& text, int font_size,
                           ui::Callback command);

}  // namespace varokan::app
