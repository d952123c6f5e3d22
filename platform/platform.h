// The operating-system facilities the program uses, as one bundle of interfaces. The
// window takes it once; tests put fakes in where they watch or stop a facility.
//
// Threads: the bundle is made once and never changes; each facility says its own threads (those
// of the window system are for the window thread only).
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

struct Platform {
    Autostart* autostart = nullptr;
    Browser* browser = nullptr;
    KeyboardLayout* keyboard = nullptr;
    Monitors* monitors = nullptr;
    TitleBar* title_bar = nullptr;
    WindowPaint* paint = nullptr;
    Spooler* spooler = nullptr;
    Sound* sound = nullptr;
};

// The facilities of the system this program runs on, made once for the process; every
// member is set.
const Platform& system_platform();

}  // namespace varokan::platform
