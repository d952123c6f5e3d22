// What the suppliers' windows and dialogs share: the modal window over the main window, a
// transparent row of equal columns at the bottom of a card (packed before the rest, so that
// it keeps its height in a short window) and the emerald main button.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "store/record.h"
#include "ui/widget.h"

namespace varokan::ui {
class Button;
class Frame;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class Look;

// A new top-level window titled `title` in the page colour, transient for the main window,
// that takes the input grab 100 ms later; `on_destroyed` runs when it is gone, however it
// goes (the owner object lets go of itself there).
ui::Toplevel* modal_window(AppContext& ctx, const std::string& title,
                           std::function<void()> on_destroyed);

// A row of `columns` columns of equal width packed at the bottom of `card` with `pack`'s
// padding; its buttons are gridded by the caller.
ui::Frame* bottom_button_row(ui::Widget* card, int columns, const Record& pack);
// The emerald button, 40 high with corner radius 12 and a bold text of `font_size`, unplaced.
ui::Button* emerald_button(ui::Widget* parent, const std::string& text, int font_size,
                           ui::Callback command);
// "Ləğv et" (page colours) and "✓  Yadda saxla" (emerald) side by side in a row at the
// bottom of `card`, 18 px from its sides and 16 from its bottom.
std::pair<ui::Button*, ui::Button*> cancel_save_row(Look& look, ui::Widget* card,
                                                    ui::Callback on_cancel, ui::Callback on_save);

}  // namespace varokan::app
