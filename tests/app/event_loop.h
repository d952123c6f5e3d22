// Driving Tk's event loop from window tests, and pictures of what they show.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/screen_capture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/tcl.h"

namespace varokan::app::loop {

// Handles pending events and idle work (drawing, geometry).
inline void settle() {
    ui::Tk::get().update();
    ui::Tk::get().update_idletasks();
}

// Runs the event loop for `ms` milliseconds (timers fire meanwhile).
inline void run_for(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) ui::Tk::get().update();
}

// As run_for, resting a little between passes, then the idle work.
inline void wait(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    settle();
}

// Gives `path` the keyboard focus and runs the event loop until Tk reports it there, for at
// most `ms` milliseconds; whether it got there. Tk moves the focus into a window only once
// the window is mapped, and the X server's own focus events for an earlier change (the
// screen giving its entry the keyboard, say) may still be on their way and take the focus
// back: the focus counts as given once it holds after every event so far is handled.
// `path` is copied: the widget that named it may end while the loop runs (a cell editor
// closed by a late focus change), and then the focus cannot be given.
inline bool give_focus(std::string path, int ms = 3000) {
    ui::Tk& tk = ui::Tk::get();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (tk.call({"winfo", "exists", path}) != "1") return false;
        tk.call({"focus", "-force", path});
        settle();
        if (tk.call({"focus"}) == path) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A PNG named `name` in the screenshot folder (testing::screenshot_folder) of the Tk window
// `path`, or of the whole screen for ""; its path.
inline std::string screenshot(const std::string& name, const std::string& path = ".") {
    const std::string file = (varokan::testing::screenshot_folder() / (name + ".png")).string();
    settle();
    const uint64_t id =
        path.empty() ? 0 : std::stoull(ui::Tk::get().call({"winfo", "id", path}), nullptr, 16);
    platform::capture_png(id, file);
    return file;
}

}  // namespace varokan::app::loop
