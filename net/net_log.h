// The network log of this computer: net_cache/net_log.txt in the data folder, one line per
// network event. The place for the texts of libraries, which never reach a user or a peer.
#pragma once

#include <string>

namespace varokan::net {

// Appends "YYYY-MM-DD HH:MM:SS text" as one line; never raises.
void net_log(const std::string& text);
std::string net_log_path();

}  // namespace varokan::net
