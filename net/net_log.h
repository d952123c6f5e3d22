// The network log of this computer: net_cache/net_log.txt in the data folder, one line per
// network event, for the network diagnosis. The place for the texts of libraries, which
// never reach a user or a peer. Logging never disturbs its caller.
//
// Threads: any thread; the writes are kept in turn by a mutex.
#pragma once

#include <string>
#include <vector>

namespace varokan::net {

// Appends "YYYY-MM-DD HH:MM:SS  text" as one line (line breaks inside the text become
// blanks). A file grown past 256 KiB is first cut to its last 800 lines. Never raises.
void net_log(const std::string& text);
std::string net_log_path();

// The last `n` lines, oldest first, without their line breaks; bytes that are not UTF-8
// read as U+FFFD. Empty when there is no file or it cannot be read.
std::vector<std::string> net_log_tail(size_t n = 40);

}  // namespace varokan::net
