// What the supplier card and the payment dialog share: the modal window over the main
// window with its card, the button row "Ləğv et" | save at the card's bottom, and the
// showing (fitted, the grab 100 ms later, the focus 150 ms later).
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class Look;

struct DialogFrame {
    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;  // the card colour, corner radius 16, 14 from the window edges
};

// A window titled `title` of size `geometry`, not resizable, transient for the main
// window, with its card; `on_gone` runs once the window is destroyed, however it goes.
DialogFrame open_dialog_frame(AppContext& ctx, const std::string& title, const std::string& geometry,
                              std::function<void()> on_gone);

struct ButtonRow {
    std::string save_text;
    int height = 40;
    int padx = 18, pady = 16;  // of the row in the card
    int gap = 6;               // of each button from the middle
};
// The row, packed at the bottom of `card` ahead of what follows, so that it keeps its
// place when the content does not fit; two columns of equal weight. Its save button.
ui::Button* add_button_row(Look& look, ui::Widget* card, const ButtonRow& row,
                           std::function<void()> on_cancel, std::function<void()> on_save);

// A money amount field of a dialog's card: 42 high, right-aligned figures in size 16, the
// field colours of `look`, across the card 20 in from its edges; Return in it runs `on_return`
// (no other key is bound).
ui::Entry* add_amount_field(Look& look, ui::Widget* card, std::function<void()> on_return);
// The red message line of a dialog's card, empty until a refusal is written into it.
ui::Label* add_message_line(ui::Widget* card);

// Sizes `frame` to its card at `width` and centres it; takes the grab 100 ms later and
// puts the focus into `first` 150 ms later.
void show_dialog_frame(const DialogFrame& frame, int width, ui::Entry* first);

}  // namespace varokan::app
