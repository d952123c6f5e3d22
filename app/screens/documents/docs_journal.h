// The general documents journal as other windows reach it: a window that changed a
// document asks the journal to show it again (the screen is documents_screen.h).
//
// What `_docs_refresh` does may be replaced for a while: a window that lists documents of
// its own (a supplier's documents) and runs the journal's open, edit and delete actions
// on them puts its own refresh in place while an action runs, and the one before comes
// back when the replacement ends.
//
// Window thread only.
#pragma once

#include <functional>

namespace varokan::app {

class AppContext;

// Refills the documents journal of `ctx` from the store with its current period, kind and
// search text, or runs the refresh put in place for `ctx`; does nothing while that
// journal's table was never built or no longer exists, so it may be called from anywhere
// at any time.
void _docs_refresh(AppContext& ctx);

// Puts `refresh` in place of the journal's refresh for `ctx` while the object lives, and
// the one before back when it ends. Replacements nest.
class DocsRefreshOverride {
  public:
    DocsRefreshOverride(AppContext& ctx, std::function<void()> refresh);
    ~DocsRefreshOverride();
    DocsRefreshOverride(const DocsRefreshOverride&) = delete;
    DocsRefreshOverride& operator=(const DocsRefreshOverride&) = delete;

  private:
    AppContext& ctx_;
    std::function<void()> before_;
};

}  // namespace varokan::app
