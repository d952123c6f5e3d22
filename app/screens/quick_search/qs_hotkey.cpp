// The Ctrl+F key of the main window and the quick search popup it opens.
#include "app/screens/quick_search/qs_hotkey.h"

#include <algorithm>
#include <cctype>

#include "app/app_context.h"
#include "app/look/look.h"
#include "app/main_window.h"
#include "app/screens/home/blank_screen.h"
#include "app/screens/home/blank_search.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"
// After our headers: the X11 headers under Tk's define macros such as RootWindow.
#include <X11/keysym.h>
#include <tk.h>

namespace varokan::app {

namespace {

constexpr int QS_W = 1080, QS_H = 600, QS_TOP = 70;
constexpr int QS_GRAB_MS = 100, QS_FOCUS_MS = 150;

// The Tk path of the last popup; it counts only while that window still lives.
std::string g_popup_path;
ui::Widget* g_main = nullptr;
int g_gen = 0;  // the interpreter they belong to

std::string toplevel_of(const std::string& widget) {
    if (widget.empty() || !ui::window_exists(widget)) return "";
    return ui::Tk::get().call({"winfo", "toplevel", widget});
}

}  // namespace

bool qs_is_ctrl_f(const ui::Event& e, int f_code) {
    std::string sym = e.keysym;
    std::transform(sym.begin(), sym.end(), sym.begin(), [](unsigned char c) { return std::tolower(c); });
    return sym == "f" || (f_code != 0 && e.keycode == f_code);
}

int qs_f_keycode() {
    if (!ui::Tk::exists()) return 0;
    Tk_Window main = Tk_MainWindow(ui::Tk::get().interp());
    if (!main || !Tk_Display(main)) return 0;
    return XKeysymToKeycode(Tk_Display(main), XK_f);
}

std::string qs_popup_geometry(int main_x, int main_y, int main_width) {
    // A main window narrower than the popup gets it at its own left edge.
    const int x = std::max(0, main_x + std::max(0, (main_width - QS_W) / 2));
    return std::to_string(QS_W) + "x" + std::to_string(QS_H) + "+" + std::to_string(x) + "+" +
           std::to_string(main_y + QS_TOP);
}

ui::Widget* qs_popup_window() {
    if (!g_main || g_gen != ui::Tk::generation() || g_popup_path.empty() || !ui::window_exists(g_popup_path)) return nullptr;
    return ui::find_live_widget(*g_main, g_popup_path);
}

ui::Flow _qs_hotkey(AppContext& ctx, ui::Widget& main, const QsHotkeyHost& host,
                    const ui::Event& e) {
    try {
        if (!qs_is_ctrl_f(e, qs_f_keycode())) return ui::Flow::Go;
        if (!host.signed_in || host.kiosk) return ui::Flow::Go;
        if (toplevel_of(e.widget) != host.main_path) return ui::Flow::Go;
    } catch (const std::exception&) {
        return ui::Flow::Go;
    }
    if (host.view == "pos" || host.mode == "restoran") return ui::Flow::Go;
    if (host.view == "blank" && blank_focus(ctx)) return ui::Flow::Break;
    _qs_popup(ctx, main);
    return ui::Flow::Break;
}

ui::Flow _qs_main_key(MainWindow& w, const ui::Event& e) {
    QsHotkeyHost host;
    const Record& user = w.signed_in_user();
    host.signed_in = user.is_object() && !user.empty();
    host.kiosk = host.signed_in && w._kiosk();
    host.mode = w.mode();
    host.view = w.current_view;
    host.main_path = w.path();
    return _qs_hotkey(w, w, host, e);
}

void _qs_popup(AppContext& ctx, ui::Widget& main) {
    if (ui::Widget* old = qs_popup_window()) {
        old->lift();
        old->focus_force();
        return;
    }
    Look& look = ctx.look();
    auto* win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Sürətli axtarış");
    try {
        win->geometry(qs_popup_geometry(main.root_x(), main.root_y(), main.width()));
    } catch (const std::exception&) {
        win->geometry(std::to_string(QS_W) + "x" + std::to_string(QS_H));
    }
    win->transient(main);
    win->after(QS_GRAB_MS, [win] { win->grab_set(); });
    g_main = &main;
    g_gen = ui::Tk::generation();
    g_popup_path = win->path();
    ui::Entry* entry = _qs_build_popup(ctx, win, win)->entry;
    win->bind("<Escape>", [win](const ui::Event&) {
        win->release_and_destroy();
        return ui::Flow::Break;
    });
    win->after(QS_FOCUS_MS, [entry, path = entry->entry_path()] {
        if (ui::window_exists(path)) entry->focus_force();
    });
}

}  // namespace varokan::app
