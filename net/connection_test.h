// The connection test of the network settings and the shop chooser.
#pragma once

#include <string>
#include <utility>

namespace varokan::net {

// Asks the server at host:port for /ping, then posts the attribute call "mode" with the
// join code to /rpc, each with a 4-second time-out. Gives (true, "✓ Qoşuldu: ...") or
// (false, the reason for the user); never raises.
std::pair<bool, std::string> test_connection(const std::string& host, int port,
                                             const std::string& token);

}  // namespace varokan::net
