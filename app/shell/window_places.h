// Secondary windows reopen where the user left them: their geometry is remembered per
// window key in the window's state object (ui_state.json in the data folder;
// app/shell/window_placement.cpp).
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::ui {
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class MainWindow;

// The file of the window's state object.
std::string ui_state_path();
// Milliseconds after a window's last own <Configure> before its geometry is recorded.
constexpr int WIN_SAVE_DELAY_MS = 600;
// Gives `win` the geometry remembered under `key` when it still lies on the screen of
// `window`, else `default_` (a size "WxH"), and from then on records its geometry
// WIN_SAVE_DELAY_MS after its last own <Configure> through `window`'s state object. True
// when the remembered geometry was applied.
bool win_remember(MainWindow& window, ui::Window* win, const std::string& key,
                  const std::string& default_ = "420x460");
// The same for a screen's window: through the main window behind `ctx`; a context without
// one (a test's) gives `win` the default size and remembers nothing.
bool win_remember(AppContext& ctx, ui::Window* win, const std::string& key,
                  const std::string& default_ = "420x460");

}  // namespace varokan::app
