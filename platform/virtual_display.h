// A private virtual X server (Xvfb) for the window tests and benchmarks, so that they
// never need or disturb a real screen.
//
// Threads: an object belongs to the thread that started it (a test program's main thread).
#pragma once

#include <string>
#include <vector>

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
    // Starts Xephyr inside the display DISPLAY names now, with `heads` screens of `size`
    // ("WxH") side by side, joined by Xinerama into one desktop of several monitors, and
    // points DISPLAY at it. False when Xephyr is not installed or could not start.
    bool start_nested(int heads, const std::string& size);
    // Ends the server (nothing when none runs).
    void stop();
    bool running() const { return pid_ > 0; }
    // ":N" while running.
    const std::string& display() const { return display_; }

  private:
    // Runs the server `argv` (its display number reported on the descriptor given after
    // "-displayfd", which is appended) and waits until it accepts clients.
    bool launch(std::vector<std::string> argv);
    int pid_ = 0;
    std::string display_;
};

}  // namespace varokan::platform
