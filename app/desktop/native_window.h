// The window system's view of a toolkit window, for the operating-system facilities.
#pragma once

#include <string>

#include "platform/native_window.h"

namespace varokan::app {

// The window of the Tk path `tk_path`: the toolkit's display connection, and its id
// (read from Tk only when a facility asks). Window thread only.
platform::NativeWindow native_window(const std::string& tk_path);

}  // namespace varokan::app
