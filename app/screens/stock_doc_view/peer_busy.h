// The busy state while another shop's server is asked: the main window's busy cursor and a
// small notice on top of the window the user works in, naming the shop waited for. Both end
// with the object. The window keeps running its events meanwhile (the call itself runs in
// the background, see peer_job.h).
//
// The notice is a plain Tk label known by its path alone: a window closed meanwhile (the
// document viewer) takes it along, and ending the object then touches nothing.
//
// Window thread only; never throws.
#pragma once

#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

class PeerBusy {
  public:
    // What the notice says while the shop `shop` is waited for.
    static std::string text(const std::string& shop);

    // Shows the busy state at once; the notice goes on `over`'s window (null: the main
    // window).
    PeerBusy(AppContext& ctx, const std::string& shop, const ui::Widget* over = nullptr);
    ~PeerBusy();
    PeerBusy(const PeerBusy&) = delete;
    PeerBusy& operator=(const PeerBusy&) = delete;

    // The notice's Tk path; "" when none could be shown.
    const std::string& notice() const { return notice_; }

  private:
    AppContext& ctx_;
    std::string notice_;
};

}  // namespace varokan::app
