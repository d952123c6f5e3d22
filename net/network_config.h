// This computer's network file, network.json in the data folder: its role in the shop's
// network, the server it works with, its shops and the servers it opened before.
//
// Threads: any thread; the window thread, the heartbeat (a moved server, a server's name),
// the pairing of a client link and the client's own settings all call. Each read is whole
// (a write replaces the file at once). Every write, and every read-modify-write
// (`update_config`, `set_config_value`), holds one lock from its read to its write: a mutex
// of this process and an advisory lock on "network.json.lock" beside the file, which
// another process of this computer writing the same file takes as well. So changes made at
// the same moment all land. `load_config` then `save_config` is no read-modify-write: a
// change goes through `update_config`.
#pragma once

#include <functional>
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
// replacing the file in one step, under the file's lock. File-system errors reach the caller.
void save_config(const Record& cfg);

// What a change does with a file that exists but cannot be read as settings: `refuse`
// writes nothing, since writing over it would lose its server and shops; `start_afresh`
// keeps its bytes aside as `load_config` does and changes an empty record.
enum class DamagedFile { refuse, start_afresh };

// One read-modify-write under the file's lock: reads the file afresh, lets `change` change
// its record and writes the record back whole, unless `change` returns false. Returns
// whether it wrote. `change` runs under the lock: it touches nothing but the record.
// File-system errors, and what `change` throws, reach the caller (nothing written).
bool update_config(const std::function<bool(Record&)>& change,
                   DamagedFile damaged = DamagedFile::refuse);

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
