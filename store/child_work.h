// Runs a piece of work in a child process, for a library that a damaged file may crash or
// hang: the child does the work and writes its text result to a pipe, the caller waits at
// most a time limit for it. A crash, a hang or running out of memory ends only the child.
//
// The child runs nothing but `work`: it must not touch windows, the database or other
// threads' state (a forked child has the caller's memory but only the calling thread).
//
// Threads: any thread; each call forks a child and reads a pipe of its own.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace varokan {

// The work ended without a result: the child crashed, was killed, or did not finish in time.
class ChildWorkFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `work`'s result, made in a child process within `timeout_s` seconds and at most
// `memory_mb` of address space. An exception in `work` comes back as std::runtime_error
// with its text; anything else that stops the child raises ChildWorkFailed.
std::string run_in_child(const std::function<std::string()>& work, int timeout_s, long memory_mb);

}  // namespace varokan
