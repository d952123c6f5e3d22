// This computer's network file, network.json in the data folder: its role in the shop's
// network, the server it works with, its shops and the servers it opened before.
//
// Threads: any thread. Each read and each write of the file is whole (a write replaces the file
// at once), but a read-modify-write (`set_config_value`, or `load_config` then `save_config`)
// takes no lock: the window thread, the heartbeat (a moved server, a server's name) and a
// pairing on another thread that change the file at the same moment may lose one of the
// changes.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::net {

// The TCP port of the LAN server when the network file names none.
constexpr int DEFAULT_PORT = 8765;

std::string config_path();

// The file's top-level object; an empty object when the file is missing or unreadable,
// is not JSON or does not hold an object. A damaged file's bytes are first kept beside it
// ("network.json.zedeli_<time>", once for the same bytes) and the damage is noted for the
// window to report (network_file_damage). Never raises.
Record load_config();
// What the window tells the user about a damaged network file read in this run.
std::optional<std::string> network_file_damage();

// Writes the record whole (UTF-8 JSON, indented by 2, letters written as they are),
// replacing the file in one step. File-system errors reach the caller.
void save_config(const Record& cfg);

// Sets `key` of the file to `value`, keeping every other key as it stands. Refuses (false,
// nothing written) when the file exists but cannot be read as settings, since writing the
// one key would lose its server and shops, and when the file cannot be written.
bool set_config_value(const std::string& key, const Record& value);

// A field of a network-file record as text ("" when absent or null; a number in digits).
std::string cfg_text(const Record& rec, const char* key);
// The port of a record: the integer it holds, DEFAULT_PORT when absent, empty or not a
// whole number from 1 to 65535.
int cfg_port(const Record& rec);

}  // namespace varokan::net
