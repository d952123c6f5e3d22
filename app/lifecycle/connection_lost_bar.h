// The bar at the top of a LAN till's window while its server cannot be reached: amber with
// the offline line when the client store works offline from its box, red otherwise, and the
// button "İndi yoxla". It asks the server again 3 s after it appears and 5 s after each
// failed answer; the question runs on a thread of its own and the window looks at its
// outcome every 300 ms, so the window never waits for the server. When the server answers,
// the bar goes and the screen shown is brought up to date with the server's data.
//
// It is the one notice of a lost server: the offline band at the window's foot then lists
// only the work the server refused (offline_band.h).
//
// Window thread only; the check's thread holds nothing of the window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/frame.h"

namespace varokan::ui {
class Button;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class BackgroundJob;
class MainWindow;

class ConnectionLostBar : public ui::Frame {
  public:
    static constexpr int FIRST_TRY_MS = 3000;
    static constexpr int RETRY_MS = 5000;
    static constexpr int POLL_MS = 300;
    static constexpr int GRID_REDRAW_MS = 1500;

    // The question asked of the server on the check's thread: it returns when the server
    // answered and throws when it did not.
    using Check = std::function<void()>;

    // A child of `window` (made with `window.make<ConnectionLostBar>(main, check, back)`),
    // placed over the top of it; sets the window's `_net_down` and `_net_lbl`. `back` runs
    // when the server has answered and the bar is gone, before the screen is renewed.
    ConnectionLostBar(ui::Widget* window, MainWindow& main, Check check, std::function<void()> back);

    // One check, unless one runs already.
    void try_now();
    bool trying() const { return job_ != nullptr; }
    bool offline_variant() const { return offline_; }

    ui::Label* label = nullptr;
    ui::Button* button = nullptr;

  private:
    void poll();
    void answered();
    void unanswered();

    MainWindow& w_;
    Check check_;
    std::function<void()> back_;
    bool offline_ = false;
    std::shared_ptr<BackgroundJob> job_;
};

// "⚠  Mağaza ilə əlaqə yoxdur — " with the time of the check as HH:MM:SS and
// "-da yenidən yoxlanıldı": the red bar's line after a failed check.
std::string unanswered_text(const std::string& hh_mm_ss);

}  // namespace varokan::app
