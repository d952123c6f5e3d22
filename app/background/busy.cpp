// The busy window: a small borderless card over the middle of the window while a
// long piece of work runs. It holds nobody (no grab, no wait); its owner destroys it.
#include <algorithm>
#include <cmath>

#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int BUSY_MIN_W = 360;
constexpr int BUSY_MIN_H = 110;

// Where a window `logical` long at factor `s` starts to stand in the middle of `outer`
// screen pixels from `start`: half of what it leaves free, rounded down.
int centred(int start, int outer, int logical, double s) {
    return start + static_cast<int>(std::floor((outer - std::lround(logical * s)) / 2.0));
}

// Sizes the window to its content, at least 360 x 110 logical pixels, centres it over the
// main window, raises it and draws it now. A failure leaves it as far as it got.
void place_busy(const ui::Widget& over, ui::Toplevel* win) {
    try {
        ui::Tk& tk = ui::Tk::get();
        tk.update_idletasks();
        // Tk asks in screen pixels; the geometry takes logical ones.
        const double s = win->scaling_factor();
        const int ww = std::max(BUSY_MIN_W, static_cast<int>(std::ceil(win->req_width() / s)));
        const int hh = std::max(BUSY_MIN_H, static_cast<int>(std::ceil(win->req_height() / s)));
        const int x = centred(over.root_x(), over.width(), ww, s);
        const int y = centred(over.root_y(), over.height(), hh, s);
        win->geometry(std::to_string(ww) + "x" + std::to_string(hh) + "+" + std::to_string(x) +
                      "+" + std::to_string(y));
        win->lift();
        tk.update();
    } catch (...) {
    }
}

// The box with its border in the accent, the bold title and the waiting line.
void build_busy(Look& look, ui::Toplevel* win, const std::string& title, const std::string& text) {
    auto* box = win->make<ui::Frame>(Record{{"fg_color", look._card()},
                                            {"corner_radius", 14},
                                            {"border_width", 1},
                                            {"border_color", COLOR_EMERALD}});
    box->pack(Record{{"fill", "both"}, {"expand", true}});
    box->make<ui::Label>(Record{{"text", title},
                                {"font", Record{{"size", 16}, {"weight", "bold"}}},
                                {"text_color", look._text()}})
        ->pack(Record{{"padx", 28}, {"pady", Record::array({20, 4})}});
    box->make<ui::Label>(
           Record{{"text", "⏳  " + text + "…"}, {"font", 13}, {"text_color", look._muted()}})
        ->pack(Record{{"padx", 28}, {"pady", Record::array({0, 20})}});
}

}  // namespace

ui::Toplevel* DialogKit::_busy_win(const std::string& title, const std::string& text) {
    auto* win = owner_.make<ui::Toplevel>(Record{{"fg_color", look_._bg()}});
    try {
        win->overrideredirect(true);
        win->transient(owner_);
        build_busy(look_, win, title, text);
    } catch (...) {
        // Nobody could destroy a half-built busy window: it goes before the error does.
        win->destroy();
        throw;
    }
    place_busy(owner_, win);
    return win;
}

}  // namespace varokan::app
