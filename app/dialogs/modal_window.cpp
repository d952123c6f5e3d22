/*
 * Makes the window of a modal dialog over the main one and hands it input later from a timer: the
 * caller makes the window first, then asks either for grab and focus together or for focus alone.
 */
#include "app/dialogs/modal_window.h"

#include "app/app_context.h"
#include "app/look/look.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

ui::Toplevel* modal_toplevel(AppContext& ctx, const std::string& title) {
    ui::Widget* owner = dynamic_cast<ui::Widget*>(&ctx);
    if (!owner && ctx.content_parent()) owner = ctx.content_parent()->window();
    if (!owner) return nullptr;
    auto* win = owner->make<ui::Toplevel>(Record{{"fg_color", ctx.look()._bg()}});
    win->title(title);
    win->transient(*owner->window());
    return win;
}

namespace {

void take_after(ui::Toplevel* win, int ms, bool grab) {
    if (!win) return;
    // The timer keeps the path, not `win`: the window may be destroyed within `ms`, which would
    // leave the pointer dangling.
    ui::Tk::get().after(ms, [path = win->path(), grab] {
        if (!ui::window_exists(path)) return;
        ui::Tk& tk = ui::Tk::get();
        if (grab) tk.call({"grab", "set", path});
        tk.call({"focus", "-force", path});
    });
}

}  // namespace

void modal_after(ui::Toplevel* win, int ms) { take_after(win, ms, true); }

void focus_after(ui::Toplevel* win, int ms) { take_after(win, ms, false); }

}  // namespace varokan::app
