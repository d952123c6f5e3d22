// A top-level window over the main window that keeps the object showing it alive while it
// is open: made in the page background, titled and transient for the main window; when it
// goes, closed by its owner or by the window manager, the owner's goodbye runs once and the
// owner is let go.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace varokan::ui {
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class HeldWindow {
  public:
    // Opens the window; `keep` is held and `on_gone` runs once when the window goes.
    ui::Toplevel* open(AppContext& ctx, const std::string& title, std::shared_ptr<void> keep,
                       std::function<void()> on_gone = {});
    // Releases the input grab and destroys the window; nothing when it is not open.
    void close();

  private:
    struct State {
        ui::Toplevel* win = nullptr;
        std::shared_ptr<void> keep;
        std::function<void()> on_gone;
        void gone();
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace varokan::app
