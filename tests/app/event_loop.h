// Driving Tk's event loop from window tests.
#pragma once

#include <chrono>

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

}  // namespace varokan::app::loop
