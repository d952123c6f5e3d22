// A private virtual X server (Xvfb) for the window tests and benchmarks, so that they
// never need or disturb a real screen.
//
// Threads: an object belongs to the thread that started it (a test program's main thread).
#pragma once

#include <string>

namespace varokan::platform {

class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb on a free display number (the server picks one and reports it once it
    // accepts clients) and points DISPLAY at it. `screen` is "WxHxDEPTH". False when the
    // server could not be started. The server also ends when this process dies.
    bool start(const std::string& screen = "1600x1000x24");
    // Ends the server (nothing when none runs).
    void stop();
    bool running() const { return pid_ > 0; }
    // ":N" while running.
    const std::string& display() const { return display_; }

  private:
    int pid_ = 0;
    std::string display_;
};

}  // namespace varokan::platform
