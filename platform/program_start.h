// Starting another program of the computer on its own: a new session of its own, none of
// this program's open files, its input and output on /dev/null, not waited for (its end is
// collected by a thread, so it never stays behind as a zombie).
//
// Threads: any thread.
#pragma once

#include <string>
#include <vector>

namespace varokan::platform {

// Starts `program` (a path, not looked up on PATH) with `args` after its name, each one
// argument as given (no shell reads them). Empty when it runs, else the system's error
// text (no such file, not executable, …).
std::string start_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace varokan::platform
