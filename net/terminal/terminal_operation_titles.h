// The names a user reads for a terminal's queued bill writes (in the list of the offline work
// the server refused), by operation name.
//
// Threads: any thread; a fixed table.
#pragma once

#include <string>

namespace varokan::net {

// The title of a terminal's queued operation `name`; empty for an operation of another kind.
std::string rs_operation_title(const std::string& name);

}  // namespace varokan::net
