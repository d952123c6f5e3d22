/*
 * Sets or clears the cursor on the top-level window that holds the page area. BusyCursor ties the
 * two calls to a scope, so leaving it by an exception clears the cursor too.
 */
#include "app/kits/busy_cursor.h"

#include <exception>
#include <string>

#include "app/app_context.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

void set_busy_cursor(AppContext& ctx, bool on) {
    try {
        ui::Widget* content = ctx.content_parent();
        if (!content) return;
        ui::Tk& tk = ui::Tk::get();
        const std::string top = tk.call({"winfo", "toplevel", content->path()});
        tk.call({top, "configure", "-cursor", on ? "watch" : ""});
        // Without this the new cursor would wait for the event loop, which the coming work holds
        // up.
        if (on) tk.update_idletasks();
    } catch (const std::exception&) {
        // The work goes on with the cursor as it is.
    }
}

BusyCursor::BusyCursor(AppContext& ctx) : ctx_(ctx) { set_busy_cursor(ctx_, true); }

BusyCursor::~BusyCursor() { end(); }

void BusyCursor::end() {
    // Makes a second call do nothing, so the destructor after an early end() does not clear a
    // cursor set since.
    if (!on_) return;
    on_ = false;
    set_busy_cursor(ctx_, false);
}

}  // namespace varokan::app
