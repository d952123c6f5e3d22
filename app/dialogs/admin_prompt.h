// The administrator's consent before a guarded action, a kit the screens share: an
// administrator (or the service login) confirms it, any other user presents the Admin
// card or the till code of that very action. Wrong codes are journaled and ring the bell;
// the store counts them and locks a code kind after too many.
//
// It asks through the context's dialogs, over `parent` when one is given. Window thread
// only.
#pragma once

#include <functional>
#include <string>

#include "app/app_context.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AdminPrompt {
  public:
    // `bell` rings for a wrong code; empty: the display's bell.
    explicit AdminPrompt(AppContext& ctx, std::function<void()> bell = {});

    // Asks before a guarded action; true when it may go ahead. `kind` is the action asked
    // for ("cartdel", "credit", "return"; "" for an action without a code of its own, which
    // only the card authorises).
    bool _admin_perm(const std::string& title, const std::string& text,
                     ui::Widget* parent = nullptr, const std::string& kind = "");

  private:
    void warn(ui::Widget* parent, const std::string& title, const std::string& message);
    void bell(ui::Widget* parent);

    AppContext& ctx_;
    std::function<void()> bell_;
};

}  // namespace varokan::app
