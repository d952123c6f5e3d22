// The frame the till's cash dialogs share: a fixed-size top-level window over the till with
// one card filling it, its widgets stacked 20 px from the card's edges; Escape closes it,
// its end gives the keyboard focus back to the sale screen a moment later, and it takes the
// input grab and puts the cursor into its first field shortly after opening.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::ui {
class Entry;
class Frame;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class SaleTill;

class TillDialogFrame {
  public:
    // Makes the window titled `title` over the till. `ended` runs when the window itself is
    // destroyed, however it ends; `refocus_ms` later the sale screen gets the focus back.
    // The frame object is for building only; the window outlives it.
    TillDialogFrame(SaleTill& till, const std::string& title, int refocus_ms, std::function<void()> ended);

    // A label of `text` stacked under the widgets before it, anchored left, with the
    // space `pady` (above, below).
    ui::Label* label(const std::string& text, const Record& font, const std::string& color,
                     std::pair<int, int> pady);
    // Stacks `w` under the widgets before it, the card's full width.
    void place(ui::Widget* w, std::pair<int, int> pady = {0, 0});
    // Binds Escape to `close`, sizes and centres the window, and `grab_ms` later takes the
    // input grab and focuses `first`.
    void finish(int width, int height, int grab_ms, ui::Entry* first, std::function<void()> close);

    // Lets `holder` (the last holder of a dialog, given up in `ended`) go once the event
    // handler running now has returned.
    static void release_later(SaleTill& till, std::shared_ptr<void> holder);

    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;

  private:
    SaleTill& till_;
};

}  // namespace varokan::app
