// The red strip at the top edge of the screen while a remote-help session runs on this
// computer: "🔴  Uzaqdan qoşulub: " and the helper's name, and "⏹  Sessiyanı bitir", which
// ends every running session at once. Undecorated, above every other window, centred and
// as wide as its contents.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/window.h"

namespace varokan::app {

class SessionBar : public ui::Toplevel {
  public:
    SessionBar(ui::Widget* owner, const std::string& name, std::function<void()> end);
    ~SessionBar() override { *alive_ = false; }
    std::weak_ptr<bool> alive() const { return alive_; }

    // The label's text for `name` ("Varokan" when it is empty).
    static std::string label_text(const std::string& name);

  private:
    std::function<void()> end_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace varokan::app
