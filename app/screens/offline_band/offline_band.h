// The band at the foot of a LAN till's window while its server is away, or while sales it
// queued wait or were refused: one line (offline since when, how many sales wait, how many
// the server refused) and, when some were refused, a button that lists them with the
// server's reasons. The band looks at its source every few seconds and goes away when the
// till is online with nothing refused. Window thread only; it never calls the server.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/offline_box.h"
#include "ui/frame.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

// What the band reads, each at the moment of use.
struct OfflineBandSource {
    std::function<bool()> offline;
    std::function<std::string()> offline_text;         // the line while offline
    std::function<std::vector<net::FailedCall>()> failed;  // refused queued work, oldest first
    // Whether the lost server is told elsewhere (the connection-lost bar at the top): the
    // band then says nothing of it and lists only the refused work.
    std::function<bool()> lost_told;
};

// The refused rows as the list shows them: time, what it was (a sale with its total) and
// the reason, one line each.
std::vector<std::string> failed_row_lines(const std::vector<net::FailedCall>& rows);

// The list of refused rows, a window of its own over the main window.
class FailedRowsWindow : public ui::Toplevel {
  public:
    FailedRowsWindow(ui::Widget* owner, const std::vector<net::FailedCall>& rows);
    std::vector<ui::Label*> lines;
    ui::Button* close_button = nullptr;
};

// A child of the window (made with `window->make<OfflineBand>(source)`) that ends with it.
class OfflineBand : public ui::Frame {
  public:
    static constexpr int REFRESH_MS = 3000;

    // Shows itself over the bottom edge of `window` while there is something to tell.
    OfflineBand(ui::Widget* window, OfflineBandSource source);

    // Reads the source again: the line, the button, or the band gone when nothing is left.
    void refresh();
    bool shown() const { return shown_; }
    void show_failed();

    ui::Label* label = nullptr;
    ui::Button* failed_button = nullptr;
    FailedRowsWindow* failed_window = nullptr;

  private:
    void show(bool on);
    void place_parts(bool with_button);
    void tick();

    ui::Widget* window_;
    OfflineBandSource source_;
    bool shown_ = false;
};

}  // namespace varokan::app
