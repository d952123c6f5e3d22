#include "app/screens/product_groups/dialog_open.h"

#include <exception>

#include "ui/tcl.h"

namespace varokan::app {

void grab_later(ui::Toplevel* win, int ms, std::function<void()> then) {
    win->after(ms, [win, then = std::move(then)] {
        try {
            win->grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the dialog works without the grab.
        }
        if (then) then();
    });
}

void give_grab_back(const std::string& path) {
    if (path.empty()) return;
    ui::Tk& tk = ui::Tk::get();
    try {
        if (tk.call({"winfo", "exists", path}) == "1" && tk.call({"winfo", "viewable", path}) == "1")
            tk.call({"grab", "set", path});
    } catch (const std::exception&) {
        // The window went meanwhile: nothing holds the grab.
    }
}

}  // namespace varokan::app
