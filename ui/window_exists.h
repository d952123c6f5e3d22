// Whether a Tk window of a path still exists: for callers that kept a path rather than the
// widget (a window that may have been closed meanwhile, a timer that outlives its label).
#pragma once

#include <string>

namespace varokan::ui {

// True when `path` names a live Tk window; false for the empty path, a destroyed window
// or an interpreter that is gone.
bool window_exists(const std::string& path);

}  // namespace varokan::ui
