// The window that shows the pairing QR code with which one employee's phone joins the shop
// in the phone app: heading, the employee, the QR code, a warning and "Hazırdır". The
// pairing text holds the shop's keys: it goes into the picture and nowhere else (never
// shown as text, logged or kept once the picture is made). The window only shows; the
// code's limits (ten minutes, one use) are kept at the relay.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/images.h"

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class PairingQrWindow {
  public:
    // `after_ready` runs 4 s after "Hazırdır" (not after Escape or the close box).
    PairingQrWindow(AppContext& ctx, const std::string& text, const std::string& uname,
                    std::function<void()> after_ready);
    ~PairingQrWindow();
    PairingQrWindow(const PairingQrWindow&) = delete;
    PairingQrWindow& operator=(const PairingQrWindow&) = delete;

    bool open() const;
    void ready();    // "Hazırdır"
    void dismiss();  // Escape and the close box

    // The parts tests read; null once closed.
    ui::Toplevel* win = nullptr;
    ui::Label* picture = nullptr;  // the QR code, or the red line saying why there is none
    ui::Label* who = nullptr;
    ui::Button* ready_btn = nullptr;

    static constexpr int QR_SIDE = 330;
    static constexpr int READY_AFTER_MS = 4000;

  private:
    AppContext& ctx_;
    std::function<void()> after_ready_;
    std::string path_;
    ui::ThemedImage image_;

    void build(const std::string& text, const std::string& uname);
    void end();
};

// Opens the window (one at a time) and, when this computer runs the bridge, wakes it so
// that the phone finds the shop's snapshots at once.
PairingQrWindow& open_pairing_qr(AppContext& ctx, const std::string& text, const std::string& uname,
                                 std::function<void()> after_ready);
PairingQrWindow* pairing_qr_open();

}  // namespace varokan::app
