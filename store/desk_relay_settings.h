// Remote help's relay as the maker's installer writes it into the installation file:
// "desk_relay" (its endpoints "host:port", tried in order), "desk_relay_name" (the name the
// relay's certificate carries; empty: the first endpoint's host) and "desk_operator_key"
// (36 printable ASCII characters, the same in every copy and every operator's viewer; never
// logged or shown; a malformed one counts as none). Without them no relay is reached and
// no operator's request admitted.
//
// Threads: any; the file is read at each call.
#pragma once

#include <string>
#include <vector>

namespace varokan {

struct DeskRelaySettings {
    std::vector<std::string> endpoints;
    std::string server_name;
    std::string operator_key;
};

// The settings in the installation file of `dir` (or the one VAROKAN_INSTALL_FILE names);
// empty ones when the file is missing or unreadable.
DeskRelaySettings read_desk_relay_settings(const std::string& dir);

}  // namespace varokan
