#include "app/screens/product_groups/dialog_open.h"

#include <exception>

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

}  // namespace varokan::app
