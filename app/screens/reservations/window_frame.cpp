/*
 * Creates the shared window and card on the tables' root widget, and takes the input grab from a
 * timer, so opening a window returns without waiting for it.
 */
#include "app/screens/reservations/window_frame.h"

#include <exception>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "ui/frame.h"

namespace varokan::app {

WindowFrame open_window_frame(AppContext& ctx, const std::string& title, int radius) {
    Look& look = ctx.look();
    ui::Widget& root = ctx.tables().root();
    WindowFrame f;
    f.win = root.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    f.win->title(title);
    f.win->transient(root);
    f.card = f.win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", radius}});
    f.card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    return f;
}

// The grab comes before the focus in one try block, so when the grab throws, `first` does not get
// the focus either.
void grab_after(ui::Toplevel* win, int ms, ui::Widget* first) {
    win->after(ms, [win, first] {
        try {
            win->grab_set();
            if (first) first->focus();
        } catch (const std::exception&) {
            // Not yet viewable: the window works without the grab.
        }
    });
}

}  // namespace varokan::app
