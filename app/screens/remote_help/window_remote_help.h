// Remote help as the main window offers it: what it takes from the window, and the host the
// program makes (the installation's relay settings, the X11 screen, input and clipboard).
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/screens/remote_help/remote_help.h"

namespace varokan::app {

class MainWindow;

// The window's side of remote help, with the program's own host maker.
RemoteHelpHost window_remote_help_host(MainWindow& window);

}  // namespace varokan::app
