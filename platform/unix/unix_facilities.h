// The Linux implementations of the facility interfaces, one process-wide object each,
// gathered by system_platform().
//
// Threads: each object is made on first use (a function-local static) and keeps no state of its
// own; the window-system ones (window paint, monitors, keyboard layout, title bar) are for the
// window thread only.
#pragma once

namespace varokan::platform {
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

}  // namespace varokan::platform::unix_os
