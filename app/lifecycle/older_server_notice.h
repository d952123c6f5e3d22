// The notice a LAN till shows once per run when its server runs an older program than its
// own: screens of the newer program may not work with the older server.
#pragma once

#include <optional>
#include <string>

namespace varokan::app {

inline constexpr const char* OLDER_SERVER_TITLE = "Server köhnədir";

// The notice's text when the server's version `server` is lower than this computer's `own`;
// none when it is not lower or the server has not told its version yet (empty).
std::optional<std::string> older_server_text(const std::string& server, const std::string& own);

}  // namespace varokan::app
