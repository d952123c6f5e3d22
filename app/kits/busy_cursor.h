// The main window's busy cursor ("watch") while the window thread does work the user waits
// for: shown at once when set, the window's default cursor again when cleared. A context
// without a page area has no window and is left alone; a cursor that cannot be set changes
// nothing of the work.
//
// Window thread only.
#pragma once

namespace varokan::app {

class AppContext;

// The busy cursor on (shown before this returns) or off.
void set_busy_cursor(AppContext& ctx, bool on);

// The busy cursor from construction until `end()` or destruction, whichever comes first.
class BusyCursor {
  public:
    explicit BusyCursor(AppContext& ctx);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void end();

  private:
    AppContext& ctx_;
    bool on_ = true;
};

}  // namespace varokan::app
