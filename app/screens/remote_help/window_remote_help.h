// Remote help as the main window offers it: what it takes from the window, and the host the
// program makes (the relay, the installation's secret, the X11 screen and input).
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

// The host configuration of this installation: its relay, its operator key and the secret that
// seals the relay secret in the data folder's identity file.
remote_help::DeskHostConfig remote_help_host_config();

}  // namespace varokan::app
