// The branch relay: one TLS connection per request, one JSON line each way. The relay is
// reached at the hosts of the relay settings in their order, the next host tried when one
// cannot be used; the certificate is checked against the trusted roots and the relay's
// server name, whatever host was dialled.
//
// The relay is an outside party: nothing it answers is trusted beyond what the callers
// check themselves (tags under the network key, check digits, the sizes of replies).
//
// Threads: any thread; no state between calls but the settings (guarded by a lock).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::filial {

struct RelayHost {
    std::string host;
    int port = 443;
};

// Where the relay is and how it proves itself: the hosts in the order they are tried, the
// name its certificate carries, and an extra file of trusted roots (empty: the system's).
struct RelaySettings {
    std::vector<RelayHost> hosts;
    std::string server_name;
    std::string ca_file;
    int connect_timeout_s = 12;
};

// The settings in force: those a test put in place, else the environment's
// VR_RELAY_HOSTS ("host:port,host:port"), VR_RELAY_NAME and VR_RELAY_CA, else the
// maker's relay at its DNS name and its fixed address, both on port 443.
RelaySettings relay_settings();
// Puts settings in force for this process; nullopt returns to the environment's.
void set_relay_settings(const std::optional<RelaySettings>& s);

// The most bytes of one reply: a larger one is a fault of the relay, not data.
inline constexpr size_t RELAY_MAX_REPLY = 32u << 20;
// The default time limit of one send or receive, in seconds.
inline constexpr int RELAY_TIMEOUT_S = 40;
// The time limit of the cloud copy parts.
inline constexpr int RELAY_PART_TIMEOUT_S = 90;

// Sends `payload` and returns the relay's reply object. Never throws for network or reply
// faults: {ok: false, error: "net", detail} when no host could be used, {ok: false,
// error: "server"} for an empty or false reply or one that is not a JSON object.
Record request(const Record& payload, int timeout_s = RELAY_TIMEOUT_S);

// The authentication envelope of the configuration `c` ({gid, did, dkey, bid} with a device
// key, else {gid, key, bid}) with `fields` added in their order, replacing envelope fields
// of the same name.
Record _auth(const Record& c, const Record& fields);

// The message of a reply's error code; an unknown code itself; "Xəta" without a code.
std::string err_text(const Record& reply);

// A reply as the client makes it for a failure it found itself.
Record error_reply(const std::string& code);

}  // namespace varokan::filial
