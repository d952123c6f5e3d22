// Remote help's set-up on this computer: the host's settings from the installation (relay
// endpoints and certificate name, the operator key, the secret that seals the relay's
// secret), the log folder, and the machine's facilities for sessions (the X11 screen grab,
// XTest input and the process's clipboard).
//
// Threads: the window thread, before a host is made; no state between calls.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "desk_host.h"
#include "store/desk_relay_settings.h"

namespace varokan::remote_help {

// "host:port" (an IPv6 address in brackets), port 443 when none is given; entries that are
// no endpoint are left out.
std::vector<std::pair<std::string, int>> desk_relay_endpoints(const std::vector<std::string>& entries);

// The host's settings from the relay settings, the installation's secret (which seals the
// relay's secret) and the data folder that keeps the identity file.
DeskHostConfig desk_host_config(const DeskRelaySettings& relay, const std::string& installation_secret,
                                const std::filesystem::path& data_dir);

// What the remote-help window does before it makes a host: the log goes to `data_dir`
// from now on, and the settings are those of this installation's file there.
DeskHostConfig desk_host_setup(const std::filesystem::path& data_dir);

// An ID as people read it: its digits only, in groups of three from the left joined by
// single blanks ("123 456 789"; "1234" gives "123 4").
std::string desk_pretty_id(const std::string& id);

// The real facilities on `display` ("" : DISPLAY). One clipboard for all sessions of the
// tools; where it cannot be opened, an in-process one (and a log line).
HostSessionTools desk_host_tools(const std::string& display = "");

}  // namespace varokan::remote_help
