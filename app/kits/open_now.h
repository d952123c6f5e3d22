// The window of a kind opened last, while it is still open, for the callers and tests that
// look at it: a window class derives from `OpenNow<itself>`, notes itself in `last_` when it
// opens, and keeps its top-level window in a member `win` that is null once it has closed.
//
// Window thread only.
#pragma once

#include <memory>

namespace varokan::app {

template <class W>
class OpenNow {
  public:
    static std::shared_ptr<W> open_now() {
        std::shared_ptr<W> w = last_.lock();
        return w && w->win ? w : nullptr;
    }

  protected:
    static inline std::weak_ptr<W> last_;
};

}  // namespace varokan::app
