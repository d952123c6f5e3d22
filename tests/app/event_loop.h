// Driving Tk's event loop from window tests, and pictures of what they show.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/screen_capture.h"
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

// A PNG named `name` in the screenshot folder (VAROKAN_SCREENSHOTS, else
// /tmp/varokan-screens) of the Tk window `path`, or of the whole screen for ""; its path.
inline std::string screenshot(const std::string& name, const std::string& path = ".") {
    const char* env = std::getenv("VAROKAN_SCREENSHOTS");
    const std::filesystem::path folder = env ? env : "/tmp/varokan-screens";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / (name + ".png")).string();
    settle();
    const uint64_t id =
        path.empty() ? 0 : std::stoull(ui::Tk::get().call({"winfo", "id", path}), nullptr, 16);
    platform::capture_png(id, file);
    return file;
}

}  // namespace varokan::app::loop
