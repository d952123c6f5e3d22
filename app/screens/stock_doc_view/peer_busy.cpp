#include "app/screens/stock_doc_view/peer_busy.h"

#include <exception>

#include "app/app_context.h"
#include "app/kits/busy_cursor.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/fonts.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {
namespace {

// The busy states shown now: the cursor is back once the last has ended.
int shown = 0;

// A path of its own under the window `top` for the next notice.
std::string next_notice_path(const std::string& top) {
    static int made = 0;
    return (top == "." ? "" : top) + ".peer_busy" + std::to_string(++made);
}

}  // namespace

std::string PeerBusy::text(const std::string& shop) {
    return "⇄  \"" + shop + "\" mağazası ilə əlaqə saxlanılır… Gözləyin.";
}

PeerBusy::PeerBusy(AppContext& ctx, const std::string& shop, const ui::Widget* over) : ctx_(ctx) {
    ++shown;
    try {
        set_busy_cursor(ctx_, true);
        const ui::Widget* host = over ? over : ctx_.content_parent();
        if (!host) return;
        ui::Tk& tk = ui::Tk::get();
        const std::string top = tk.call({"winfo", "toplevel", host->path()});
        Look& look = ctx_.look();
        const std::string path = next_notice_path(top);
        tk.call({"label", path, "-text", text(shop), "-font", ui::tk_font(ui::FontSpec{"", 13, true}, host->scaling()),
                 "-fg", look._text(), "-bg", look._card(), "-padx", host->px(24), "-pady", host->px(14), "-bd", 0,
                 "-highlightthickness", host->px(2), "-highlightbackground", COLOR_BLUE, "-highlightcolor",
                 COLOR_BLUE});
        // In the middle of the window, where a question would stand, but leaving it working.
        tk.call({"place", path, "-in", top, "-relx", 0.5, "-rely", 0.5, "-anchor", "center"});
        tk.call({"raise", path});
        notice_ = path;
        tk.update_idletasks();
    } catch (const std::exception&) {
        // Without the notice the work goes on as well.
    }
}

PeerBusy::~PeerBusy() {
    --shown;
    try {
        // Tk's destroy passes over a window already gone with its viewer.
        if (!notice_.empty()) ui::Tk::get().call({"destroy", notice_});
        if (shown == 0) set_busy_cursor(ctx_, false);
    } catch (const std::exception&) {
        // A cursor or notice left changes nothing of the work.
    }
}

}  // namespace varokan::app
