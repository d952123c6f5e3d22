// The general documents journal as other windows reach it: a window that changed a
// document asks the journal to show it again (the screen is documents_screen.h).
//
// Window thread only.
#pragma once

namespace varokan::app {

class AppContext;

// Refills the documents journal of `ctx` from the store with its current period, kind and
// search text; does nothing while that journal's table was never built or no longer
// exists, so it may be called from anywhere at any time.
void _docs_refresh(AppContext& ctx);

}  // namespace varokan::app
