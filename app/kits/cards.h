// Clickable surfaces of the screens: cards made clickable after they were built, tiles
// that are clickable from the start, and the secondary button. Each takes its parent (or
// the card) and the look it paints with.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/frame.h"

namespace varokan::ui {
class Button;
}

namespace varokan::app {

class Look;

// A rounded frame that runs its function on a left press and shows its hover fill while
// the pointer is over it or over anything bound to it.
class ClickTile : public ui::Frame {
  public:
    ClickTile(ui::Widget* parent, const Record& options, ui::Callback fn, std::string fg,
              std::string hover);
    // Makes `w` (a label or icon on the tile) take the tile's click and hover too: its
    // press runs the tile's function, entering it shows the hover fill, leaving it the
    // normal one. Added to its other bindings; its children and cursor are left alone, and
    // binding the same widget twice runs the function twice per press.
    void _vr_bind(ui::Widget* w);

  private:
    ui::Callback fn_;
    std::string fg_, hover_;
};

// Makes `card` and `widgets` (as a rule the card and its labels) one click target: the
// hand cursor on each widget, `command` on each left press (added to their other
// bindings), and a COLOR_EMERALD border on the card while the pointer is over it (the
// border is in the card colour of `look`, so invisible, otherwise). A widget that takes no
// cursor still takes the click; a card that takes no border gets no hover look.
void _make_clickable(Look& look, ui::Widget* card, const std::vector<ui::Widget*>& widgets,
                     const ui::Callback& command);

// A rounded tile in `parent`, not placed, with the hand cursor: a left press on it runs
// `fn`, its fill is `hover` while the pointer is over it and `fg` otherwise. A 1 px
// border in `border` when one is given. `options` go to the frame (a height...). Each
// label or icon put on it joins the click and the hover through its `_vr_bind`.
ClickTile* _click_tile(ui::Widget* parent, ui::Callback fn, const std::string& fg,
                       const std::string& hover,
                       const std::optional<std::string>& border = std::nullopt, int radius = 14,
                       const Record& options = Record::object());

// The secondary button of the screens, not placed: card fill, page background under the
// pointer, a 1 px border, text in `color` (else the text colour), 13 px, bold unless
// asked otherwise. With the default width it is as narrow as its text allows.
ui::Button* _btn2(Look& look, ui::Widget* parent, const std::string& text, ui::Callback command,
                  int height = 44, int width = 10,
                  const std::optional<std::string>& color = std::nullopt, bool bold = true);

}  // namespace varokan::app
