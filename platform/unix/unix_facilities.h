// The Linux implementations of the facility interfaces, one process-wide object each,
// gathered by system_platform().
//
// Threads: each object is made on first use (a function-local static) and keeps no state of its
// own; the window-system ones (window paint, monitors, keyboard layout, title bar) are for the
// window thread only.
#pragma once

#include <vector>

namespace varokan::platform {
struct MonitorArea;
struct NativeWindow;
class Autostart;
class Browser;
class KeyboardLayout;
class Monitors;
class Sound;
class Spooler;
class TitleBar;
class WindowPaint;
}  // namespace varokan::platform

namespace varokan::platform::unix_os {

Autostart& autostart();
Browser& browser();
KeyboardLayout& keyboard_layout();
Monitors& monitors();
TitleBar& title_bar();
WindowPaint& window_paint();
Spooler& spooler();
Sound& sound();
// The desktop's monitors as `Monitors::monitor_list` gives them (monitor_list_x11.cpp).
std::vector<MonitorArea> x11_monitor_list(const NativeWindow& window);

}  // namespace varokan::platform::unix_os
