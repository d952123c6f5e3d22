// The corner notice of the branch network: a borderless window over the main window's
// bottom-right corner with a text and, when there is something to open, "Bax".
#include <algorithm>

#include "app/look/look.h"
#include "app/screens/branches/branches_window.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

ui::Toplevel* branch_toast(Look& look, ui::Widget* root, const std::string& text, std::function<void()> action) {
    auto* win = root->make<ui::Toplevel>(Record{{"fg_color", look._card()}});
    win->overrideredirect(true);
    win->attribute("-topmost", true);
    auto* row = win->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 12}});
    row->make<ui::Label>(Record{{"text", text},
                                {"font", Record{{"size", 13}}},
                                {"text_color", look._text()},
                                {"wraplength", 330},
                                {"justify", "left"},
                                {"anchor", "w"}})
        ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    auto gone = std::make_shared<bool>(false);
    auto close = [win, gone] {
        if (*gone) return;
        *gone = true;
        win->destroy();
    };
    if (action)
        row->make<ui::Button>(Record{{"text", "Bax"}, {"width", 60}, {"fg_color", look._accent()}},
                              [close, action] {
                                  // Copies first: closing destroys this button and its command.
                                  const auto shut = close;
                                  const std::function<void()> open = action;
                                  shut();
                                  open();
                              })
            ->pack(Record{{"side", "right"}, {"padx", Record::array({10, 0})}});
    ui::Tk::get().update_idletasks();
    const int w = win->px(460);
    const int h = std::max(win->req_height(), win->px(70));
    const int x = root->root_x() + root->width() - w - win->px(24);
    const int y = root->root_y() + root->height() - h - win->px(24);
    ui::Tk::get().call({"wm", "geometry", win->path(), std::to_string(w) + "x" + std::to_string(h) + "+" +
                                                         std::to_string(std::max(0, x)) + "+" + std::to_string(std::max(0, y))});
    root->after(TOAST_MS, [close] { close(); });
    return win;
}

}  // namespace varokan::app
