/*
 * Builds the small pieces the suppliers' dialogs have in common: a delayed input grab, a bottom
 * row with equal columns and a green main button. The widgets are made under the parent passed in,
 * and the caller places the buttons.
 */
#include "app/screens/suppliers/window_parts.h"

#include <utility>

#include "app/look/colors.h"
#include "app/screens/pos/font_spec.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {
constexpr int GRAB_MS = 100;
}  // namespace

void grab_later(ui::Toplevel* win) {
    // The window system refuses a grab on a window that is not yet visible, hence the wait.
    win->after(GRAB_MS, [win] { win->grab_set(); });
}

ui::Frame* bottom_button_row(ui::Widget* card, int columns, const Record& pack) {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    Record options{{"side", "bottom"}, {"fill", "x"}};
    // Applied after the defaults, so a key in `pack` also replaces "side" or "fill".
    options.update(pack);
    row->pack(options);
    // Equal weight and one uniform group: a 400 wide row of two columns gives 200 each.
    for (int c = 0; c < columns; ++c)
        row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "b"}});
    return row;
}

ui::Button* emerald_button(ui::Widget* parent, const std::string& text, int font_size,
                           ui::Callback command) {
    return parent->make<ui::Button>(Record{{"text", text},
                                           {"height", 40},
                                           {"corner_radius", 12},
                                           {"font", font_spec(font_size, true)},
                                           {"fg_color", COLOR_EMERALD},
                                           {"hover_color", COLOR_EMERALD_HOVER}},
                                    std::move(command));
}

}  // namespace varokan::app
