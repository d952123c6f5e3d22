// Running another program as a child process: its arguments as a list (no shell reads
// them), a working folder, standard output and standard error captured, and a time limit
// after which the child and the processes it started are ended.
//
// Threads: any thread; each run waits for its own child.
#pragma once

#include <string>
#include <vector>

namespace varokan::devices {

struct ProgramRun {
    bool started = false;    // false: `error` tells why it could not start
    bool timed_out = false;  // ended by the time limit
    int exit_status = -1;    // the exit code when it ended by itself
    std::string error;
    std::string out, err;    // what it wrote to standard output and standard error
};

// Runs `argv` (argv[0] found on PATH when it holds no "/") in `folder` ("" keeps the
// caller's), waiting at most `timeout_s` seconds.
ProgramRun run_program(const std::vector<std::string>& argv, const std::string& folder, double timeout_s);

// The full path of `name` on PATH, "" when it is not there.
std::string program_on_path(const std::string& name);

}  // namespace varokan::devices
