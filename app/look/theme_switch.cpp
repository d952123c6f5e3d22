// Switching between the light and the dark appearance, and the system title bar that
// follows it.
#include "app/desktop/native_window.h"
#include "app/main_window.h"
#include "platform/title_bar.h"
#include "ui/theme.h"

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

void MainWindow::set_titlebar_color(const std::string& mode) {
    os_.title_bar->_windows_set_titlebar_color(native_window(path()), mode);
}

}  // namespace varokan::app
