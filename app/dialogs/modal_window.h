// The top-level window of a screen's own modal dialog: a child of the main window, titled
// and transient for it, that takes the input grab and the keyboard a moment after it opens
// (once it is mapped; Escape then reaches it) and lets both go when it ends.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::ui {
class Toplevel;
}

namespace varokan::app {

class AppContext;

// The new window on the page background, or null where the context has no window.
ui::Toplevel* modal_toplevel(AppContext& ctx, const std::string& title);
// Gives `win` the grab and the keyboard `ms` later, unless it has gone by then.
void modal_after(ui::Toplevel* win, int ms);
// Gives `win` only the keyboard `ms` later (so Escape reaches it), unless it has gone by then.
void focus_after(ui::Toplevel* win, int ms);

}  // namespace varokan::app
