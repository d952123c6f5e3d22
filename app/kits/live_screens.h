// The screen of each window context whose page is built now, for the refreshes that other
// windows ask of it at any time: a screen registers itself when its page is built and
// leaves when it ends. Whether its page still exists is the screen's own check.
//
// Window thread only.
#pragma once

#include <map>

namespace varokan::app {

class AppContext;

template <class Screen>
class LiveScreens {
  public:
    static void enter(const AppContext& ctx, Screen* screen) { of()[&ctx] = screen; }
    // Forgets `screen` when it is the one registered for `ctx`.
    static void leave(const AppContext& ctx, const Screen* screen) {
        const auto it = of().find(&ctx);
        if (it != of().end() && it->second == screen) of().erase(it);
    }
    // The screen registered for `ctx`, else null.
    static Screen* of_context(const AppContext& ctx) {
        const auto it = of().find(&ctx);
        return it == of().end() ? nullptr : it->second;
    }

  private:
    static std::map<const AppContext*, Screen*>& of() {
        static std::map<const AppContext*, Screen*> screens;
        return screens;
    }
};

}  // namespace varokan::app
