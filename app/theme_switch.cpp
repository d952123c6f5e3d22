// Switching between the light and the dark appearance, and the system title bar that
// follows it.
#include <algorithm>
#include <cctype>

#include "app/main_window.h"
#include "ui/theme.h"

#ifdef _WIN32
#include <dwmapi.h>
#include <windows.h>
#endif

namespace varokan::app {

void MainWindow::_toggle_theme() {
    // The widget set redraws its widgets in the new mode at once and tells the window,
    // which brings the title bar along.
    ui::set_appearance_mode(_is_dark() ? "light" : "dark");
    _set_meta("ui_theme", _is_dark() ? "dark" : "light");
    configure(Record{{"fg_color", _bg()}});
    _rebuild_shell_and_view();
}

void MainWindow::_rebuild_shell_and_view() {
    // Nothing is built with the old colours before a user has entered the program.
    if (!sidebar || !content) return;
    sidebar->configure(Record{{"fg_color", _sidebar_bg()}});
    content->configure(Record{{"fg_color", _bg()}});
    _invalidate_views();
    _build_sidebar();
    _navigate(current_view);
}

int MainWindow::titlebar_value(const std::string& color_mode) {
    std::string m = color_mode;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
    return m == "dark" ? 1 : 0;
}

int MainWindow::set_dark_titlebar_attribute(
    const std::function<bool(int attribute)>& set_attribute) {
    for (int attribute : {20, 19})  // DWMWA_USE_IMMERSIVE_DARK_MODE, then its older number
        if (set_attribute(attribute)) return attribute;
    return 0;
}

void MainWindow::_windows_set_titlebar_color(const std::string& color_mode) {
#ifdef _WIN32
    try {
        const std::string id = ui::Tk::get().call({"winfo", "id", path()});
        HWND frame = GetParent(reinterpret_cast<HWND>(std::stoull(id, nullptr, 16)));
        BOOL value = titlebar_value(color_mode);
        set_dark_titlebar_attribute([&](int attribute) {
            return DwmSetWindowAttribute(frame, attribute, &value, sizeof value) == 0;
        });
        // Redraw the frame in its new colour; position, size and stacking stay.
        SetWindowPos(frame, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    } catch (...) {
        // Only the title bar keeps its old colour.
    }
#else
    // The window manager draws the title bar here; it has no colour of ours to follow.
    (void)color_mode;
#endif
}

}  // namespace varokan::app
