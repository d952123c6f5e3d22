// The connection test of the network settings and the shop chooser.
//
// Threads: any thread; it shares nothing but the pairing book, which guards itself. It waits on
// the calling thread up to 4 s per request (the shop chooser calls it on the window thread).
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace varokan::net {

class PairingBook;

// Asks the server at host:port for /ping over HTTPS, then proves the link: with this
// computer's pairing for that server (the pinned certificate and its device token) an
// attribute request, and without one a pairing with the join code, which is kept in
// `book` (this computer's network file when none is given), so that the code is sent
// once. Each request has a 4-second time limit. Gives (true, "✓ Qoşuldu: ...") or
// (false, the reason for the user); never raises.
std::pair<bool, std::string> test_connection(const std::string& host, int port,
                                             const std::string& token,
                                             std::shared_ptr<PairingBook> book = nullptr);

}  // namespace varokan::net
